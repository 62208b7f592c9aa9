#include "platform/win/win.h"

#include <windows.h>
// It needs the declarations above.
#include <winternl.h>

#include <algorithm>

#include "base/io/io.h"
#include "base/path/path.h"
#include "base/text/text.h"
#include "base/text/utf8.h"
#include "platform/win/handle.h"

namespace velqor::win {
namespace {

// Windows makes no folder with a longer ordinary path: it leaves room for a short file name inside it.
constexpr size_t MaxOrdinaryPath = MAX_PATH - 13;

std::string messageOf(uint32_t code) {
  wchar_t buffer[512];
  for (const DWORD language : {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), LANG_NEUTRAL}) {
    const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    const DWORD length = FormatMessageW(flags, nullptr, code, language, buffer, std::size(buffer), nullptr);
    if (length > 0) return std::string(text::Trim(Narrow({buffer, length})));
  }
  return fmt::format("Windows error {}", code);
}

}  // namespace

void HandleCloser::operator()(void* handle) const { CloseHandle(handle); }

void LocalFreer::operator()(void* memory) const { LocalFree(memory); }

Handle Adopt(void* handle) { return Handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle); }

std::wstring Widen(std::string_view text) {
  // UTF-16 never has more units than UTF-8 has bytes.
  std::wstring wide(text.size(), L'\0');
  const int size = static_cast<int>(text.size());
  if (size > 0) wide.resize(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), size)));
  return wide;
}

std::string Narrow(std::wstring_view text) {
  return text::FromUTF16LE({reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t)});
}

Result<std::wstring> WidenChecked(std::string_view text) {
  if (text.contains('\0')) return Errorf("{} contains a NUL character", text::Quote(text));
  return Widen(text);
}

Result<std::wstring> FullPath(const std::wstring& path) {
  return QueryText([&](wchar_t* buffer, DWORD size) { return GetFullPathNameW(path.c_str(), size, buffer, nullptr); });
}

Result<std::wstring> WidePath(std::string_view path) {
  const std::wstring wide = TRY(WidenChecked(path));
  if (wide.empty() || (wide.size() <= MaxOrdinaryPath && path::IsAbs(path))) return wide;

  // The extended form is taken literally, so Windows has to normalise the path first.
  const std::wstring full = TRY(FullPath(wide));
  if (full.size() <= MaxOrdinaryPath || full.starts_with(LR"(\\?\)") || full.starts_with(LR"(\\.\)")) return full;
  return full.starts_with(LR"(\\)") ? LR"(\\?\UNC)" + full.substr(1) : LR"(\\?\)" + full;
}

Result<std::wstring> NativePath(std::string_view path) { return LR"(\??\)" + TRY(WidenChecked(path)); }

Error SystemError(uint32_t code) {
  const Error error(messageOf(code));
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH: return error.Marked(io::ErrNotExist);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return error.Marked(io::ErrExist);
    case ERROR_ACCESS_DENIED: return error.Marked(io::ErrPermission);
    case ERROR_SHARING_VIOLATION: return error.Marked(io::ErrInUse);
    default: return error;
  }
}

Error LastError() { return SystemError(GetLastError()); }

Status CheckNative(long status) {
  if (!NT_SUCCESS(status)) return SystemError(RtlNtStatusToDosError(status));
  return {};
}

Error LastPathError(std::string_view operation, std::string_view path) {
  const Error cause = LastError();
  return Errorf("{} {}: {}", operation, path, cause);
}

}  // namespace velqor::win
