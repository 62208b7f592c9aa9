#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/patches/patch.h"
#include "core/patches/sidecar.h"
#include "core/qvp/module.h"

namespace velqor::patches {

// What a scan has read of one module file and its sidecar.
struct ModuleFile {
  std::string Name;
  std::string Path;
  std::string Stem;
  bool Enabled = false;
  int64_t Size = 0;
  Result<qvp::Manifest> Declared;
  std::optional<SidecarFile> Companion;

  // The canonical id by the module's record, else by its sidecar, else by its name. It can be empty.
  std::string ResolveID() const;

  // The patch as far as the file, its record and its sidecar tell.
  Patch Describe() const;
};

}  // namespace velqor::patches
