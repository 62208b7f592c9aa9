#include "base/path/path.h"
#include "core/fsutil/paths.h"
#include "fuzz.h"

namespace velqor {

void fuzz::Try(std::string_view input) {
  Require(path::Clean(path::Clean(input)) == path::Clean(input));

  const auto cleaned = fsutil::CleanRelativePath(input);
  if (!cleaned) return;
  Require(fsutil::CleanRelativePath(*cleaned).value_or("") == *cleaned);
  for (const std::string base : {R"(C:\game)", R"(\\host\share\game)"}) {
    const std::string joined = path::Resolve(base, *cleaned);
    Require(joined == base + '\\' + path::FromSlash(*cleaned));
    Require(path::Rel(base, joined).value_or("") == path::FromSlash(*cleaned));
  }
}

}  // namespace velqor
