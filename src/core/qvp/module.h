#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors/result.h"
#include "core/manifest/manifest.h"
#include "core/qvp/image.h"

namespace velqor::qvp {

using Dependency = manifest::Dependency;

// What a patch module declares about itself in the record that it exports.
struct Manifest {
  uint32_t ABI = 0;
  std::string ID;  // before ABI 3 it is any bytes that are not blank
  std::string Name;
  std::string Description;  // since ABI 2
  std::string Version;
  uint32_t Priority = 0;
  std::vector<Dependency> Dependencies;
  std::string MinLoaderVersion;        // since ABI 3
  std::vector<std::string> Conflicts;  // since ABI 3

  bool operator==(const Manifest&) const = default;
};

Result<Manifest> ReadManifest(const Image& image);
Result<Manifest> ReadFile(std::string_view path);

}  // namespace velqor::qvp
