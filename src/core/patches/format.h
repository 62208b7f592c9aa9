#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/errors/result.h"

// A module is enabled or disabled by the suffix of its name alone. Suffixes are recognised in any case and written in
// lower case; the rest of a path is left as it is. Nothing here looks at a disk.
namespace velqor::patches {

struct Format {
  std::string_view EnabledSuffix;
  std::string_view DisabledSuffix;

  constexpr std::string_view Suffix(bool enabled) const { return enabled ? EnabledSuffix : DisabledSuffix; }
  bool operator==(const Format&) const = default;
};

inline constexpr Format QvpFormat{".qvp", ".qvp.disabled"};  // ORVIK
inline constexpr Format QzpFormat{".qzp", ".qzp.disabled"};  // DROSK

struct FileState {
  std::string_view Stem;  // the path without its suffix; points into the argument
  bool Enabled = false;
};

// None for a path that is no module of that format.
std::optional<FileState> FileStateFor(std::string_view path, const Format& format);

// The module's path in the wanted state; unchanged when it is in that state already. TogglePath knows only ORVIK's.
Result<std::string> TogglePathFor(std::string_view path, bool enable, const Format& format);
Result<std::string> TogglePath(std::string_view path, bool enable);

// The functions below know the modules of both games.

// QvpFormat also for a path that is no module. A bare suffix, such as game::Info::PatchSuffix, will do for a path.
Format FormatOf(std::string_view path);

bool IsPatchPath(std::string_view path);
bool IsEnabledPatchPath(std::string_view path);

// Unchanged when it is no module.
std::string_view StripSuffix(std::string_view path);

// The module's path in its other state; empty when it is no module.
std::string OppositePatchPath(std::string_view path);

// Whether the two differ at most in case and in their module suffixes.
bool SamePatchPath(std::string_view a, std::string_view b);

}  // namespace velqor::patches
