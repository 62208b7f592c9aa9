#include "platform/os/os.h"

#include <windows.h>

#include "platform/win/win.h"

extern "C" int __wgetmainargs(int* count, wchar_t*** arguments, wchar_t*** environment, int expandWildcards,
                              int* startInfo);

namespace velqor::os {
namespace {

template <class Fill>
Result<std::string> queryText(Fill fill) {
  return win::Narrow(TRY(win::QueryText(fill)));
}

Result<files::File> standardStream(DWORD which, std::string name) {
  const HANDLE self = GetCurrentProcess();
  const HANDLE stream = GetStdHandle(which);
  HANDLE copy = nullptr;
  if (!stream || stream == INVALID_HANDLE_VALUE) return Errorf("there is no {}", name);
  if (!DuplicateHandle(self, stream, self, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS))
    return win::LastPathError("open", name);
  return files::File(win::Adopt(copy), std::move(name));
}

}  // namespace

void RestrictDLLSearch() { SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32); }

std::vector<std::string> Arguments() {
  // The runtime's own splitter, which spares us the shell's DLL at start-up.
  int count = 0;
  wchar_t** arguments = nullptr;
  wchar_t** environment = nullptr;
  int startInfo = 0;
  if (__wgetmainargs(&count, &arguments, &environment, 0, &startInfo) < 0) return {};

  std::vector<std::string> narrow;
  for (int i = 1; i < count; ++i) narrow.push_back(win::Narrow(arguments[i]));
  return narrow;
}

std::string Getenv(std::string_view name) {
  const std::wstring wide = win::Widen(name);
  const auto fill = [&](wchar_t* buffer, DWORD size) { return GetEnvironmentVariableW(wide.c_str(), buffer, size); };
  return fill(nullptr, 0) <= 1 ? "" : queryText(fill).value_or("");
}

Result<std::string> ExecutablePath() {
  return queryText([](wchar_t* buffer, DWORD size) { return GetModuleFileNameW(nullptr, buffer, size); });
}

Result<std::string> WindowsDir() { return queryText(GetSystemWindowsDirectoryW); }

Result<std::string> SystemDir() { return queryText(GetSystemDirectoryW); }

Result<files::File> StandardInput() { return standardStream(STD_INPUT_HANDLE, "standard input"); }

Result<files::File> StandardOutput() { return standardStream(STD_OUTPUT_HANDLE, "standard output"); }

calendar::Time InLocalZone(calendar::Time time) {
  time.OffsetSeconds = 0;
  const auto [year, month, day, hour, minute, second] = time.ToCivil();
  const auto word = [](int number) { return static_cast<WORD>(number); };
  SYSTEMTIME utc{word(year), word(month), 0, word(day), word(hour), word(minute), word(second), 0};
  SYSTEMTIME local;
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) return time;

  const auto shown =
      calendar::FromUTC({local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond});
  time.OffsetSeconds = static_cast<int32_t>(shown.UnixSeconds - time.UnixSeconds);
  return time;
}

}  // namespace velqor::os
