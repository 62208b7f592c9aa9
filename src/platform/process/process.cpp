#include "platform/process/process.h"

#include <windows.h>

#include <algorithm>
#include <array>

#include "base/errors/defer.h"
#include "platform/win/win.h"

namespace velqor::process {
namespace {

// Quotes an argument so that the child's runtime reads it back unchanged: backslashes are special only before a quote.
std::string quoteArgument(std::string_view argument, std::string_view separators) {
  if (!argument.empty() && !argument.contains('"') && argument.find_first_of(separators) == argument.npos)
    return std::string(argument);
  std::string quoted = "\"";
  size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '"') quoted.append(backslashes + 1, '\\');
    backslashes = c == '\\' ? backslashes + 1 : 0;
    quoted += c;
  }
  return quoted.append(backslashes, '\\') + '"';
}

std::string commandLine(const Command& command) {
  std::string line = quoteArgument(command.Path, command.Separators);
  for (const std::string& argument : command.Arguments) line += ' ' + quoteArgument(argument, command.Separators);
  return line;
}

// The inheritable handle that a child gets for a standard stream; none when it is to have no such stream.
Result<win::Handle> childStream(const files::File* stream, bool nullDevice) {
  HANDLE handle = nullptr;
  if (stream) {
    const HANDLE self = GetCurrentProcess();
    if (!DuplicateHandle(self, stream->NativeHandle(), self, &handle, 0, TRUE, DUPLICATE_SAME_ACCESS))
      return win::LastError();
  } else if (nullDevice) {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    handle = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                         OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return win::LastPathError("open", "NUL");
  }
  return win::Adopt(handle);
}

// Starts a process that inherits its three standard streams and nothing else.
Result<Process> create(const Command& command, const std::array<HANDLE, 3>& streams) {
  const std::wstring program = TRY(win::WidePath(command.Path));
  const std::wstring dir = TRY(win::WidenChecked(command.Dir));
  std::wstring line = TRY(win::WidenChecked(commandLine(command)));

  SIZE_T size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<std::byte> storage(size);
  const auto attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
  if (!InitializeProcThreadAttributeList(attributes, 1, 0, &size)) return win::LastError();
  const Defer release([&] { DeleteProcThreadAttributeList(attributes); });

  std::vector<HANDLE> inherited(streams.begin(), streams.end());
  std::erase(inherited, nullptr);
  if (!inherited.empty() &&
      !UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited.data(),
                                 inherited.size() * sizeof(HANDLE), nullptr, nullptr)) {
    return win::LastError();
  }

  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = streams[0];
  startup.StartupInfo.hStdOutput = streams[1];
  startup.StartupInfo.hStdError = streams[2];
  startup.lpAttributeList = attributes;
  const DWORD flags = EXTENDED_STARTUPINFO_PRESENT | (command.NewProcessGroup ? CREATE_NEW_PROCESS_GROUP : 0);
  PROCESS_INFORMATION started;
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, !inherited.empty(), flags, nullptr,
                      dir.empty() ? nullptr : dir.c_str(), &startup.StartupInfo, &started)) {
    return win::LastPathError("run", command.Path);
  }
  CloseHandle(started.hThread);
  return Process(win::Adopt(started.hProcess), started.dwProcessId);
}

}  // namespace

Result<Process> Process::Start(const Command& command) {
  const win::Handle input = TRY(childStream(command.Stdin, command.NullStreams));
  const win::Handle output = TRY(childStream(command.Stdout, command.NullStreams));
  const win::Handle errors = TRY(childStream(nullptr, command.NullStreams));
  return create(command, {input.get(), output.get(), errors.get()});
}

// Closing this stand-in for a handle does nothing.
Process Process::Current() { return {win::Handle(GetCurrentProcess()), CurrentID()}; }

Result<Process> Process::Open(uint32_t id) {
  win::Handle handle = win::Adopt(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, id));
  if (!handle) return win::LastError();
  return Process(std::move(handle), id);
}

Result<Process> Process::Parent() {
  const std::vector<Entry> entries = TRY(List());
  const auto self = std::ranges::find(entries, CurrentID(), &Entry::ID);
  if (self == entries.end()) return win::SystemError(ERROR_NOT_FOUND);
  return Open(self->ParentID);
}

Result<std::string> Process::ExecutablePath() const {
  constexpr DWORD LongestPath = 32768;
  std::wstring path(LongestPath, L'\0');
  DWORD length = LongestPath;
  if (!QueryFullProcessImageNameW(NativeHandle(), 0, path.data(), &length)) return win::LastError();
  return win::Narrow({path.data(), length});
}

Result<bool> Process::Wait(std::chrono::milliseconds timeout) const {
  switch (WaitForSingleObject(NativeHandle(), static_cast<DWORD>(timeout.count()))) {
    case WAIT_OBJECT_0: return true;
    case WAIT_TIMEOUT: return false;
    case WAIT_FAILED: return win::LastError();
    default: return Error("unexpected launcher process wait result");
  }
}

Result<uint32_t> Process::ExitCode() const {
  DWORD code = 0;
  if (!GetExitCodeProcess(NativeHandle(), &code)) return win::LastError();
  return code;
}

Status Process::Kill() const {
  if (!TerminateProcess(NativeHandle(), 1)) return win::LastError();
  return {};
}

Result<Pipe> NewPipe() {
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, nullptr, 0)) return win::LastError();
  return Pipe{{win::Adopt(readEnd), "pipe"}, {win::Adopt(writeEnd), "pipe"}};
}

bool IsPipe(const files::File& file) { return GetFileType(file.NativeHandle()) == FILE_TYPE_PIPE; }

Result<std::string> Peek(const files::File& readEnd, size_t limit) {
  std::string bytes(limit, '\0');
  DWORD count = 0;
  if (!PeekNamedPipe(readEnd.NativeHandle(), bytes.data(), static_cast<DWORD>(limit), &count, nullptr, nullptr)) {
    return win::LastError();
  }
  bytes.resize(count);
  return bytes;
}

uint32_t CurrentID() { return GetCurrentProcessId(); }

}  // namespace velqor::process
