/*
 * Joins a relative path to a base in two steps: CleanRelativePath judges the text alone, then
 * IsWithin compares the absolute forms of base and result.
 */
#include "core/fsutil/paths.h"

#include "base/path/path.h"
#include "base/text/text.h"
#include "platform/files/files.h"

namespace velqor::fsutil {

Result<std::string> SafeJoin(std::string_view base, std::string_view relative) {
  std::string joined = path::Join(base, TRY(CleanRelativePath(relative)));
  if (!TRY(IsWithin(base, joined))) {
    return Errorf("{}: {} escapes {}", ErrUnsafePath, text::Quote(relative), text::Quote(base));
  }
  return joined;
}

Result<bool> IsWithin(std::string_view base, std::string_view target) {
  const std::string from = TRY(files::Abs(base));
  const std::string to = TRY(files::Abs(target));
  const std::string way = TRY(path::Rel(from, to));
  // "..\x" leaves the base, but a name such as "..x" lies inside it, hence the separator in the
  // test.
  return way != ".." && !way.starts_with("..\\") && !path::IsAbs(way);
}

}  // namespace velqor::fsutil
