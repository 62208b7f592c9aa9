/*
 * Checks how settings text becomes a Config: Parse lays JSON over the defaults, normalizes it and
 * refuses what is invalid, while Validate and the manifest URL functions are also called directly.
 * Must unwraps a result that has to succeed; Gives, Succeeds and FailsWith look at the result
 * itself. Refusals are pinned by their message text, so rewording a message means changing the
 * tables here.
 */
#include "core/config/config.h"

#include "core/config/endpoints.h"
#include "support/matchers.h"

namespace velqor::config {
namespace {

using namespace support;
using testing::StartsWith;

TEST(Config, ReadsOnTopOfTheDefaults) {
  // Empty values count as not given, the unknown member is skipped, and the manifest URL in the
  // document has no effect.
  EXPECT_THAT(Parse(R"({"schema_version": 0, "language": "", "update_channel": "", "profiles": [], "new": 1,
                        "manifest_url": "https://elsewhere.example"})"),
              Gives(Default()));

  // The ID "SECOND" selects " second " because IDs are compared trimmed and without case. That
  // profile has no path of its own, so it takes the trimmed game_path, and its game ends up in the
  // manifest URL.
  const Config config = Must(Parse(R"({"update_channel": " BETA ", "language": "DE", "active_profile_id": "SECOND",
      "game_path": " D:\\Drosk ", "profiles": [{"path": " a "}, {"id": " second ", "game": "DROSK "}, {"id": "3"}]})"));
  EXPECT_THAT(config.Profiles, testing::ElementsAre(GameProfile{"default", "ORVIK", "orvik", "a"},
                                                    GameProfile{"second", "DROSK installation", "drosk", "D:\\Drosk"},
                                                    GameProfile{"3", "ORVIK installation", "orvik"}));
  EXPECT_EQ(config.UpdateChannel, "beta");
  EXPECT_EQ(config.Language, "de");
  EXPECT_EQ(config.ActiveProfileID, "SECOND");
  EXPECT_THAT(config.ManifestURL, testing::EndsWith("/api/v1/kelda/catalog?game=drosk"));
}

TEST(Config, FallsBackToTheFirstProfileAndTakesItsPath) {
  const Config config =
      Must(Parse(R"({"active_profile_id": "gone", "game_path": "old", "profiles": [{"path": "a"}]})"));
  EXPECT_EQ(config.ActiveProfileID, "default");
  EXPECT_EQ(config.GamePath, "a");
}

TEST(Config, RefusesInvalidSettings) {
  const std::pair<std::string, std::string> cases[]{
      {R"({"schema_version": 2})", "unsupported config schema version 2"},
      {R"({"update_channel": " "})", R"(unsupported update channel "")"},
      {R"({"language": "fr"})", R"(unsupported language "fr")"},
      {R"({"profiles": [{}, {}]})", "game profile has no id"},
      {R"({"profiles": [{"id": " "}]})", "game profile has no id"},
      {R"({"profiles": [{"game": "Chess"}]})", R"(unsupported game "chess" in profile "default")"},
      {R"({"profiles": [{"id": "main"}, {"id": "Main"}]})", R"(duplicate game profile id "Main")"},
      {R"({"network_enabled": "yes"})", "parse config: "},
      {std::string(100'000, '['), "parse config: "},
  };
  // The 100,000 open brackets must come back as a parse error like any other malformed document.
  for (const auto& [document, error] : cases) EXPECT_THAT(Parse(document), FailsWith(StartsWith(error)));

  // The faults pile up without being repaired, so each new message also shows that its check runs
  // before the earlier ones.
  Config config = Default();
  config.ManifestURL = "http://example.org";
  EXPECT_THAT(config.Validate(), FailsWith("update manifest URL must use HTTPS"));
  config.ActiveProfileID = "gone";
  EXPECT_THAT(config.Validate(), FailsWith(R"(active game profile "gone" does not exist)"));
  config.Profiles.clear();
  EXPECT_THAT(config.Validate(), FailsWith("at least one game profile is required"));
  // With no profile left, ActiveGame still has an answer.
  EXPECT_EQ(config.ActiveGame(), "orvik");
}

TEST(ManifestURL, MustBeHTTPSOrStayOnThisMachine) {
  for (const char* address : {" HTTPS://example.org/a ", "http://localhost:1", "http://[::1]:2", "http://127.0.0.2"}) {
    EXPECT_THAT(ParseManifestURL(address), Succeeds()) << address;
  }
  // The host is compared by case, so LOCALHOST gets no exemption from HTTPS, and an address
  // without a scheme counts as having no host.
  const std::pair<std::string, std::string> cases[]{
      {" ", "update manifest URL is not configured"},
      {"https://[", "invalid update manifest URL: "},
      {"https://@example.org", "update manifest URL must not contain credentials"},
      {"example.org/a", "update manifest URL has no host"},
      {"http://LOCALHOST", "update manifest URL must use HTTPS"},
      {"ftp://localhost", R"(unsupported update manifest URL scheme "ftp")"},
  };
  for (const auto& [address, error] : cases) EXPECT_THAT(ParseManifestURL(address), FailsWith(StartsWith(error)));
  // Validation lets a blank address pass, although parsing it is an error.
  EXPECT_THAT(ValidateManifestURL(" "), Succeeds());
}

}  // namespace
}  // namespace velqor::config
