#pragma once

#include <string>
#include <string_view>

#include "base/errors/result.h"

// The one place that judges relative paths from catalogs, archives, indexes and backup records.
namespace velqor::fsutil {

inline constexpr NamedError ErrUnsafePath{"unsafe path"};

// The path cleaned and written with "/". Fails as ErrUnsafePath for one that is empty or absolute, leaves its base, or
// has a NUL, a colon or an element that Windows treats specially.
Result<std::string> CleanRelativePath(std::string_view relative);

// Where a path that CleanRelativePath accepts lies below `base`.
Result<std::string> SafeJoin(std::string_view base, std::string_view relative);

// Whether `target` is `base` or lies below it, judged by their absolute paths. Fails between two drives.
Result<bool> IsWithin(std::string_view base, std::string_view target);

}  // namespace velqor::fsutil
