/*
 * Makes chosen file operations fail by putting a gate in front of each of twelve Windows
 * functions. A gate asks refuses, which numbers the call, collects its paths and lets the test's
 * function decide; then it either returns the failure value or calls the original. All gates share
 * one global injector, which also remembers the replaced imports so that the destructor can
 * restore them. Calls from threads other than the one that made the FileFaults pass through
 * uncounted.
 */
#include "support/file_faults.h"

#include <windows.h>

#include <utility>
#include <vector>

#include "platform/win/win.h"
#include "support/import_hook.h"

namespace velqor::support {
namespace {

struct Injector {
  std::function<bool(const FileOperation&)> Fails;
  DWORD Thread = 0;
  DWORD Refusal = ERROR_IO_DEVICE;
  int Count = 0;
  // True while the test's function runs, so that file operations of its own are neither counted
  // nor judged again.
  bool Deciding = false;
  std::vector<std::pair<std::string_view, void*>> Originals = {};
};

Injector injector;

std::string pathOf(HANDLE file) {
  wchar_t buffer[MAX_PATH * 4];
  const DWORD size = GetFinalPathNameByHandleW(file, buffer, std::size(buffer), 0);
  // The result is 0 on failure and the needed size when the buffer is too small, so both cases
  // give an empty path.
  const std::string path = size && size < std::size(buffer) ? win::Narrow(std::wstring_view(buffer, size)) : "";
  return path.starts_with(R"(\\?\)") ? path.substr(4) : path;
}

template <class... Args>
bool refuses(std::string_view function, Args... args) {
  if (GetCurrentThreadId() != injector.Thread || injector.Deciding) return false;
  FileOperation operation{++injector.Count, function, ""};
  const auto notePath = [&]<class Arg>(Arg arg) {
    // Each further path pushes the one before it into From. For MoveFileExW(a, b), Path is first
    // a, and then From is a and Path is b.
    if constexpr (std::is_same_v<Arg, LPCWSTR>) {
      operation.From = std::exchange(operation.Path, win::Narrow(arg));
    } else if constexpr (std::is_same_v<Arg, HANDLE>) {
      // The name is checked because HANDLE is just void*: the buffer of ReadFile has the same type
      // and must not be taken for a file.
      if (function == "FlushFileBuffers") operation.Path = pathOf(arg);
    }
  };
  (notePath(args), ...);

  injector.Deciding = true;
  const bool fails = injector.Fails(operation);
  injector.Deciding = false;
  // Also set when the call goes on, so that an error left behind by the decision is not mistaken
  // for the operation's.
  SetLastError(fails ? injector.Refusal : ERROR_SUCCESS);
  return fails;
}

// `Failure` is a lambda that gives the function's value for a failure. No two have the same type, so every function
// gets a gate of its own.
template <class Failure, class Value, class... Args>
struct Gate {
  // Static, as Windows callers pass no context through which a gate could find its name and
  // original.
  static inline std::string_view Name;
  static inline Value(WINAPI* Original)(Args...);

  static Value WINAPI Call(Args... args) { return refuses(Name, args...) ? Failure{}() : Original(args...); }
};

template <class Failure, class Value, class... Args>
void intercept(std::string_view name, Value(WINAPI* function)(Args...), Failure) {
  using ThisGate = Gate<Failure, Value, Args...>;
  ThisGate::Name = name;
  ThisGate::Original = function;
  // The gate's name and original are set above, before calls can reach it through the import.
  injector.Originals.emplace_back(name, ReplaceImport(name, reinterpret_cast<void*>(ThisGate::Call)));
}

}  // namespace

FileFaults::FileFaults(std::function<bool(const FileOperation&)> fails, Refusal refusal) {
  const DWORD error = refusal == Refusal::SharingViolation ? ERROR_SHARING_VIOLATION : ERROR_IO_DEVICE;
  // Assigning a whole new value also resets the count and the list of originals from any earlier
  // FileFaults.
  injector = {std::move(fails), GetCurrentThreadId(), error};
  intercept("CreateFileW", CreateFileW, [] { return INVALID_HANDLE_VALUE; });
  intercept("FindFirstFileExW", FindFirstFileExW, [] { return INVALID_HANDLE_VALUE; });
  intercept("GetFileAttributesW", GetFileAttributesW, [] { return INVALID_FILE_ATTRIBUTES; });
  intercept("GetFileInformationByHandle", GetFileInformationByHandle, [] { return FALSE; });
  intercept("SetFileAttributesW", SetFileAttributesW, [] { return FALSE; });
  // The leading colons pick the Windows function over a helper of the same name in this namespace.
  intercept("ReadFile", ::ReadFile, [] { return FALSE; });
  intercept("WriteFile", ::WriteFile, [] { return FALSE; });
  intercept("FlushFileBuffers", FlushFileBuffers, [] { return FALSE; });
  intercept("MoveFileExW", MoveFileExW, [] { return FALSE; });
  intercept("DeleteFileW", DeleteFileW, [] { return FALSE; });
  intercept("CreateDirectoryW", CreateDirectoryW, [] { return FALSE; });
  intercept("RemoveDirectoryW", RemoveDirectoryW, [] { return FALSE; });
}

FileFaults::~FileFaults() {
  for (const auto& [name, original] : injector.Originals) ReplaceImport(name, original);
}

int FileFaults::Count() const { return injector.Count; }

}  // namespace velqor::support
