#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors/result.h"

namespace velqor::manifest {

inline constexpr size_t MaxVersionSize = 128;

// Up to eight dotted numbers and an optional pre-release part. Build metadata is dropped.
class Version {
 public:
  // -1, 0 or 1. Missing numbers count as 0, and a pre-release comes before its release.
  int Compare(const Version& other) const;

  bool IsPrerelease() const { return !prerelease_.empty(); }

  // Without "v" and leading zeros.
  std::string String() const;

 private:
  friend Result<Version> ParseVersion(std::string_view written);

  Status readCore(std::string_view core, std::string_view written);

  std::array<uint64_t, 8> core_{};
  size_t coreSize_ = 0;
  std::vector<std::string> prerelease_;
};

// The lenient reader, for what catalogs and modules declare.
Result<Version> ParseVersion(std::string_view written);
bool Valid(std::string_view written);

// The strict reader, for launcher releases and changelog entries.
Result<Version> ParseLauncherVersion(std::string_view written);

// Whether the text is a day written as YYYYMMDD, with or without a lower-case "v" in front.
bool ValidLoaderDate(std::string_view written);

// -1, 0 or 1 for `a` before, equal to or after `b`.
Result<int> Compare(std::string_view a, std::string_view b);

// Fails when the installed version is blank or "unknown".
Result<bool> IsNewer(std::string_view installed, std::string_view candidate);

}  // namespace velqor::manifest
