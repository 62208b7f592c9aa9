#include "update/updater/release_index.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/text/text.h"
#include "core/manifest/ids.h"
#include "update/updater/trusted_url.h"
#include "update/updatesig/document.h"
#include "update/updatesig/launcher_image.h"

namespace velqor::updater {
namespace {

constexpr double IndexProtocol = 1;

struct LauncherCandidate {
  LauncherRelease Release;
  manifest::Version Version;
};

// None for a number that is not whole, or does not fit.
std::optional<int64_t> readSize(const json::Value& size) {
  if (const auto* whole = size.If<int64_t>()) return *whole;
  const double number = size.Number().value_or(0);
  if (number != std::trunc(number) || number < -0x1p63 || number >= 0x1p63) return std::nullopt;
  return static_cast<int64_t>(number);
}

// All but the size, which only a candidate needs to have.
LauncherRelease readRelease(const json::Value& entry) {
  const auto member = [&](std::string_view name) { return std::string(entry[name].Text()); };
  return {.Version = member("version"),
          .Channel = entry["channel"].IsNull() ? std::string(manifest::StableChannel) : member("channel"),
          .Platform = member("platform"),
          .Architecture = member("architecture"),
          .URL = member("url"),
          .SHA256 = member("sha256")};
}

Result<std::vector<LauncherCandidate>> launcherReleases(const json::Value::Array& entries, std::string_view channel,
                                                        const manifest::Version& installed) {
  std::vector<LauncherCandidate> candidates;
  for (size_t position = 0; position < entries.size(); ++position) {
    LauncherRelease release = readRelease(entries[position]);
    if (release.Channel != channel || !release.matchesTarget()) continue;
    auto version = TRY(manifest::ParseLauncherVersion(release.Version), "launcher release #{}", position);
    if (version.Compare(installed) <= 0 || stablePrerelease(version, channel)) continue;

    const auto size = readSize(entries[position]["size"]);
    if (!size) return Errorf("launcher release #{} has an invalid size", position);
    release.Size = *size;
    TRY(release.validateArtifact(), "launcher release #{}", position);
    release.SHA256 = text::Lower(release.SHA256);
    candidates.push_back({std::move(release), std::move(version)});
  }
  return candidates;
}

// Two different files under one version are a fault of the index, even when neither is the newest.
Result<std::optional<LauncherRelease>> pickNewest(std::vector<LauncherCandidate> candidates) {
  if (candidates.empty()) return std::nullopt;
  std::ranges::sort(candidates, [](const auto& a, const auto& b) { return a.Version.Compare(b.Version) > 0; });
  const auto clash = std::ranges::adjacent_find(candidates, [](const auto& a, const auto& b) {
    return a.Version.Compare(b.Version) == 0 && a.Release != b.Release;
  });
  if (clash != candidates.end()) return Errorf("ambiguous launcher releases at version {}", clash[1].Release.Version);
  return candidates.front().Release;
}

}  // namespace

Result<url::URL> indexAddress(std::string_view catalogAddress) {
  url::URL catalog = TRY(trustedUpdateURL(catalogAddress));
  if (catalog.Path.ends_with('/')) catalog.Path.pop_back();
  if (!catalog.Path.ends_with("/catalog")) return Error("expected a launcher catalog endpoint ending in /catalog");
  return catalog.Resolve("releases");
}

Result<json::Value> verifyLauncherJWS(std::string_view document) {
  TRY(updatesig::CheckLauncherKeyID());
  return updatesig::VerifyCompact(document, updatesig::LauncherPurpose);
}

Result<std::optional<LauncherRelease>> newestRelease(const json::Value& claims, std::string_view channel,
                                                     const manifest::Version& installed) {
  if (claims["protocol"].Number() != IndexProtocol || claims["product"].Text() != updatesig::LauncherProduct ||
      claims["channel"].Text() != channel) {
    return Error("launcher release index claims do not match request");
  }
  const auto* entries = claims["releases"].If<json::Value::Array>();
  if (!entries) return Error("launcher release index has no release list");
  return pickNewest(TRY(launcherReleases(*entries, channel, installed)));
}

}  // namespace velqor::updater
