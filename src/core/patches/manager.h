#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "base/errors/result.h"
#include "core/logging/logger.h"
#include "core/patches/format.h"
#include "core/patches/patch.h"
#include "core/patches/probe.h"

namespace velqor::patches {

inline constexpr NamedError ErrPatchNotFound{"patch not found"};
inline constexpr NamedError ErrPatchFilenameConflict{"patch filename conflict"};
inline constexpr NamedError ErrConflictingPatchFiles{"conflicting patch files exist"};
inline constexpr NamedError ErrPermissionDenied{"permission denied"};

// The patches in one game's patch folder. Safe on any thread.
class Manager {
 public:
  // `gameDir`, the probe and the log may be empty. Nothing on disk is touched.
  Manager(std::string dir, std::string gameDir, std::string indexFile, Format format, GameRunningProbe gameRunning,
          std::shared_ptr<logging::Logger> log);

  // Only reads, and does not wait for a rename. It fails only for a folder that exists and cannot be listed.
  Result<ScanResult> Scan() const;

  // Renames a module for the wanted state, provided that it is still in the `current` one, and never over another file.
  // The id is for the log. The probe must not call back into the manager.
  Status SetEnabledPath(std::string_view modulePath, bool enable, bool current, std::string_view id);

 private:
  const std::string dir_;
  const std::string gameDir_;
  const std::string indexFile_;
  const Format format_;
  const GameRunningProbe gameRunning_;
  const std::shared_ptr<logging::Logger> log_;
  std::mutex renaming_;
};

std::shared_ptr<Manager> NewManagerForFormat(std::string dir, std::string gameDir, std::string indexFile, Format format,
                                             GameRunningProbe gameRunning = {},
                                             std::shared_ptr<logging::Logger> log = {});

}  // namespace velqor::patches
