// Linked like the launcher, it calls into each system DLL that the launcher uses. With an argument, it leaves the DLL
// search as Windows set it.

#include <windows.h>
#include <winhttp.h>

#include "platform/os/os.h"

int main(int argumentCount, char**) {
  if (argumentCount == 1) velqor::os::RestrictDLLSearch();

  BYTE random[8];
  BCryptGenRandom(nullptr, random, sizeof(random), BCRYPT_USE_SYSTEM_PREFERRED_RNG);
  CertCloseStore(CertOpenSystemStoreW(0, L"ROOT"), 0);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  CommDlgExtendedError();
  DragAcceptFiles(nullptr, FALSE);
  GetStockObject(WHITE_BRUSH);
  IsTextUnicode(random, sizeof(random), nullptr);
  WinHttpCloseHandle(WinHttpOpen(L"probe", WINHTTP_ACCESS_TYPE_NO_PROXY, nullptr, nullptr, 0));
  const HWND window = CreateWindowExW(0, L"STATIC", L"", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ImmGetContext(window);

  // As a shell extension in a file dialog might.
  for (const wchar_t* name : {L"version.dll", L"winmm.dll"}) LoadLibraryW(name);
  return window == nullptr;
}
