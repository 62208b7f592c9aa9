/*
 * Builds the list of releases on demand, on a copy, so that the shared changelog is never altered.
 */
#include "app/release_history.h"

#include <utility>

#include "core/manifest/version.h"

namespace velqor::app {

ReleaseHistory::ReleaseHistory(std::string version, std::shared_ptr<const Changelog> changelog)
    : version_(std::move(version)), changelog_(std::move(changelog)) {}

ReleaseHistory::Changelog ReleaseHistory::Entries() const {
  if (!version_) return {};
  Changelog entries = changelog_ ? *changelog_ : Changelog{};
  // Versions that cannot be compared count as different. Version 1.2 over a changelog that begins
  // with 1.1 gives an entry for 1.2 without notes, then 1.1.
  const bool beginsWithCurrent =
      !entries.empty() && manifest::Compare(entries.front().Version, *version_).value_or(1) == 0;
  if (!beginsWithCurrent) entries.emplace(entries.begin());
  entries.front().Version = *version_;
  return entries;
}

}  // namespace velqor::app
