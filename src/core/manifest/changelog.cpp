#include "core/manifest/changelog.h"

#include <algorithm>

#include "base/io/io.h"
#include "base/text/text.h"

namespace velqor::manifest {
namespace {

constexpr size_t MaxEntries = 256;
constexpr size_t MaxNotesSize = 32 * io::KiB;
constexpr size_t MaxTotalNotesSize = 128 * io::KiB;
constexpr size_t MaxLocales = 16;
constexpr size_t MaxLocaleSize = 242;

bool validLocale(std::string_view locale) {
  const auto allowed = [](char c) { return text::IsLowerASCII(c) || text::IsDigit(c) || c == '_' || c == '-'; };
  return !locale.empty() && locale.size() <= MaxLocaleSize && text::IsLowerASCII(locale.front()) &&
         std::ranges::all_of(locale, allowed);
}

Result<Version> entryVersion(const ChangelogEntry& entry, const Version& package) {
  auto version = ParseLauncherVersion(entry.Version);
  if (!version) return Error("invalid version");
  if (version->Compare(package) > 0) return Error("version exceeds package version");
  if (!entry.FromVersion.empty()) {
    const auto from = ParseLauncherVersion(entry.FromVersion);
    if (!from || from->Compare(*version) > 0) return Error("invalid from_version");
  }
  return version;
}

void sortNewestFirst(std::vector<ChangelogEntry>& entries, const std::vector<Version>& versions) {
  const auto newer = [](const Version& a, const Version& b) { return a.Compare(b) > 0; };
  if (std::ranges::is_sorted(versions, newer)) return;

  // A multimap keeps equal versions in their order.
  std::multimap<Version, ChangelogEntry, decltype(newer)> sorted;
  for (size_t i = 0; i < entries.size(); ++i) sorted.emplace(versions[i], std::move(entries[i]));
  entries.clear();
  for (auto& [version, entry] : sorted) entries.push_back(std::move(entry));
}

Status validateEntries(std::vector<ChangelogEntry>& entries, const Version& package) {
  if (entries.size() > MaxEntries) return Error("too many changelog entries");
  std::vector<Version> versions;
  versions.reserve(entries.size());
  size_t totalNotes = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    versions.push_back(TRY(entryVersion(entries[i], package), "changelog #{}", i));
    totalNotes += entries[i].Notes.size();
    if (entries[i].Notes.size() > MaxNotesSize || totalNotes > MaxTotalNotesSize) {
      return Error("changelog notes too long");
    }
  }
  sortNewestFirst(entries, versions);
  return {};
}

}  // namespace

Status ValidateChangelogs(const Version& package, std::vector<ChangelogEntry>& entries,
                          LocalizedChangelogs& localized) {
  TRY(validateEntries(entries, package));
  if (localized.size() > MaxLocales) return Error("too many changelog locales");
  for (auto& [locale, translated] : localized) {
    if (!validLocale(locale)) return Errorf("invalid changelog locale {}", text::Quote(locale));
    TRY(validateEntries(translated, package), "changelog locale {}", text::Quote(locale));
  }
  return {};
}

}  // namespace velqor::manifest
