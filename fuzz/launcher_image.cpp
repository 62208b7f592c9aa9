#include "update/updatesig/launcher_image.h"

#include "base/pe/headers.h"
#include "core/qvp/signature.h"
#include "fuzz.h"

namespace velqor {

void fuzz::Try(std::string_view input) {
  const auto release = qvp::SplitRelease(input);
  if (release)
    Require(input.starts_with(release->Body) && input.substr(release->Body.size()).starts_with(release->Statement));

  // The rules for a launcher's headers are stricter than those for any other program's.
  const io::MemorySource file(input);
  const auto architecture = updatesig::LauncherArchitecture(file);
  if (architecture) Require(pe::ReadHeaders(file).has_value());

  if (updatesig::VerifyLauncherReleaseBytes(input, {.Version = "1.2.3"})) {
    Require(release && architecture.value_or("") == updatesig::Architecture386);
  }
}

}  // namespace velqor
