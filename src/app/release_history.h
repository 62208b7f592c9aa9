#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/manifest/manifest.h"

namespace velqor::app {

// The releases of a patch or of the loader. It shares its changelog with the catalog, so it is cheap to copy.
class ReleaseHistory {
 public:
  using Changelog = std::vector<manifest::ChangelogEntry>;

  ReleaseHistory() = default;
  explicit ReleaseHistory(std::string version, std::shared_ptr<const Changelog> changelog = nullptr);

  // The current version first, with its notes when the changelog begins with it; then the rest of the changelog. Empty
  // for a default history.
  Changelog Entries() const;

  // Whether both have the same version and share one changelog, and so are sure to have the same entries.
  bool operator==(const ReleaseHistory&) const = default;

 private:
  std::optional<std::string> version_;
  std::shared_ptr<const Changelog> changelog_;
};

}  // namespace velqor::app
