#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "base/errors/result.h"

// Windows paths as text; nothing here looks at a disk. Both slashes are read as separators, and backslashes are
// written. Returned views point into the argument.
namespace velqor::path {

constexpr bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The leading drive ("C:"), share ("\\host\share") or device ("\\?\C:"); empty when there is none.
std::string_view VolumeName(std::string_view path);

// "C:\a" and "\\host\share" are absolute; "\a" and "C:a" are not.
bool IsAbs(std::string_view path);

// The shortest path that means the same: no doubled or trailing separator, no "." and no inner "..". Never empty.
std::string Clean(std::string_view path);

// Clean for paths that know only "/" and have no volume, as those of catalogs and archives.
std::string CleanSlashed(std::string_view path);

// The elements that are not empty, joined and cleaned; empty when all are.
std::string Join(std::initializer_list<std::string_view> elements);
template <class... More>
std::string Join(std::string_view first, std::string_view second, const More&... more) {
  return Join({first, second, std::string_view(more)...});
}

// `path` unchanged when it is absolute, else joined to `base`.
std::string Resolve(std::string_view base, std::string_view path);

// The last element, ignoring trailing separators; "." for an empty path.
std::string_view Base(std::string_view path);

// All but the last element, cleaned.
std::string Dir(std::string_view path);

// The end of the last element from its last "." on; empty without one.
std::string_view Ext(std::string_view path);

// The path that leads from `base` to `target`, comparing elements without regard to case. Fails when there is none, as
// between two drives.
Result<std::string> Rel(std::string_view base, std::string_view target);

std::string ToSlash(std::string_view path);
std::string FromSlash(std::string_view path);

}  // namespace velqor::path
