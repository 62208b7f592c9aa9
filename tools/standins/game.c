// Stands in for a game. It notes how it was started in "<its folder>.run", so that the folder itself stays as it is,
// and runs until that file is removed. With STAND_IN_WINDOW set it shows a window instead, for a person to close.
#include <windows.h>

enum { PathLimit = 1024, PollMilliseconds = 10, LifetimeMilliseconds = 120000 };

// Three lines in UTF-8: the process id, the working folder and the command line.
static void writeRecord(const wchar_t* path) {
  static wchar_t dir[PathLimit], text[PathLimit];
  static char bytes[3 * PathLimit];
  GetCurrentDirectoryW(PathLimit, dir);
  const int length = wsprintfW(text, L"%lu\n%s\n%s\n", GetCurrentProcessId(), dir, GetCommandLineW());
  DWORD size = WideCharToMultiByte(CP_UTF8, 0, text, length, bytes, sizeof bytes, NULL, NULL);

  const HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
  WriteFile(file, bytes, size, &size, NULL);
  CloseHandle(file);
}

static void runUnseen(void) {
  static wchar_t record[PathLimit + sizeof ".run"];
  wchar_t* end = record + GetModuleFileNameW(NULL, record, PathLimit);
  while (*end != L'\\') --end;
  lstrcpyW(end, L".run");
  writeRecord(record);

  const DWORD start = GetTickCount();
  while (GetFileAttributesW(record) != INVALID_FILE_ATTRIBUTES && GetTickCount() - start < LifetimeMilliseconds) {
    Sleep(PollMilliseconds);
  }
}

void WinMainCRTStartup(void) {
  if (GetEnvironmentVariableW(L"STAND_IN_WINDOW", NULL, 0)) {
    MessageBoxW(NULL, L"The game is running. Press OK to leave the race.", L"Stand-in game", MB_ICONINFORMATION);
  } else {
    runUnseen();
  }
  ExitProcess(0);
}
