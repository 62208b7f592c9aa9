// Stands in for a patch loader: whoever loads it leaves the file "<its path>.loaded".

#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, void*) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  wchar_t path[2 * MAX_PATH];
  GetModuleFileNameW(self, path, MAX_PATH);
  CloseHandle(CreateFileW(lstrcatW(path, L".loaded"), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  return TRUE;
}
