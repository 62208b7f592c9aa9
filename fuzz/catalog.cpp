#include "core/manifest/manifest_json.h"
#include "fuzz.h"

namespace velqor {

// The cache stores a catalog as it was validated, and validates it again at the next start.
void fuzz::Try(std::string_view input) {
  const auto catalog = manifest::Parse(input);
  if (!catalog) return;
  const auto stored = manifest::Parse(json::Marshal(*catalog));
  Require(stored && *stored == *catalog);
}

}  // namespace velqor
