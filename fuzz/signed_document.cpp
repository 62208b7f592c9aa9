#include "base/encoding/encoding.h"
#include "base/json/value.h"
#include "fuzz.h"
#include "update/updater/release_index.h"
#include "update/updater/signed_catalog.h"
#include "update/updatesig/keys.h"

namespace velqor {
namespace {

std::string asDocument(std::string_view claims) {
  const auto encode = [](std::string_view part) { return encoding::EncodeBase64(part, encoding::Base64::RawURL); };
  const std::string header = fmt::format(R"({{"alg":"RS256","kid":"{}"}})", updatesig::PatchKeyID);
  return fmt::format("{}.{}.{}", encode(header), encode(claims), encode("forged"));
}

}  // namespace

// The input is a whole document or, since base64 hides them from the fuzzer, only its claims.
void fuzz::Try(std::string_view input) {
  const auto claims = json::Parse(input);
  const auto catalog = updater::openSignedCatalog(claims ? asDocument(input) : input, "https://a.test/?game=orvik");
  Require(!catalog || catalog->Game != manifest::DroskGame);
  if (!claims) return;

  const auto release = updater::newestRelease(*claims, manifest::StableChannel, *manifest::ParseVersion("1.0"));
  if (release && *release)
    Require((*release)->validate() && manifest::IsNewer("1.0", (*release)->Version).value_or(false));
}

}  // namespace velqor
