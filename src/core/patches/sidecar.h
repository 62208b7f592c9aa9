#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors/result.h"

namespace velqor::patches {

// An optional JSON file beside a module that supplies what the module's own record lacks.
struct Sidecar {
  std::string ID;
  std::string Name;
  std::string Version;  // trimmed, and empty or valid
  std::string Description;
  std::vector<std::string> Dependencies;
  std::vector<std::string> Conflicts;
};

Result<Sidecar> ParseSidecar(std::string_view document);

// Where a module's sidecar may be, in order of preference. The names of its other state are among them.
std::vector<std::string> SidecarPaths(std::string_view modulePath);

struct SidecarFile {
  std::string Path;
  Result<Sidecar> Content;
};

// Reads the first of SidecarPaths that is a file of at most 1 MiB; none when there is no such file. A caller that has
// listed the folder can spare the disk by ruling paths out with `mayExist`.
std::optional<SidecarFile> ReadSidecar(std::string_view modulePath,
                                       const std::function<bool(std::string_view path)>& mayExist = {});

}  // namespace velqor::patches
