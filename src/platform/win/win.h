#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/errors/result.h"

// What the packages of this layer share when they call Windows. Nothing above `platform` includes this.
namespace velqor::win {

std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);

// Widen for a text that Windows reads up to its first NUL: one inside it is refused.
Result<std::wstring> WidenChecked(std::string_view text);

// A path made absolute and normalised, as Windows does before it opens one.
Result<std::wstring> FullPath(const std::wstring& path);

// A path for the file functions, in the extended form when it is too long for the ordinary one.
Result<std::wstring> WidePath(std::string_view path);

// A path that is absolute, clean and on a drive, for the native calls of ntdll.
Result<std::wstring> NativePath(std::string_view path);

// A Win32 error code with the system's English text, testable as io::ErrNotExist, ErrExist or ErrPermission.
Error SystemError(uint32_t code);
Error LastError();

// The NTSTATUS of a native call, as success or a SystemError.
Status CheckNative(long status);

// "operation path: " and the last error, as in "open C:\a: Access is denied."
Error LastPathError(std::string_view operation, std::string_view path);

// Calls a function that fills a buffer and returns the text's length; or, when the buffer is too small, a number of at
// least its size; or 0 on failure.
template <class Fill>
Result<std::wstring> QueryText(Fill fill) {
  for (std::wstring buffer(260, L'\0');;) {
    const size_t length = fill(buffer.data(), static_cast<unsigned long>(buffer.size()));
    if (length == 0) return LastError();
    if (length < buffer.size()) return buffer.substr(0, length);
    buffer.resize(2 * length);
  }
}

}  // namespace velqor::win
