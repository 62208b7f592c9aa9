#pragma once

#include <cstdint>
#include <string>

namespace velqor::updater {

// One launcher build that the signed release index offers.
struct LauncherRelease {
  std::string Version;
  std::string Channel;
  std::string Platform;
  std::string Architecture;
  std::string URL;
  std::string SHA256;
  int64_t Size = 0;

  bool operator==(const LauncherRelease&) const = default;
};

}  // namespace velqor::updater
