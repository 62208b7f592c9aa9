/*
 * Derives a module's state from its path and builds the path for the wanted state. FileStateFor
 * does the suffix match that the other functions build on. Those that take no format pick one with
 * FormatOf first, except TogglePath, which passes a fixed one.
 */
#include "core/patches/format.h"

#include "base/text/text.h"

namespace velqor::patches {
namespace {

std::optional<FileState> stateOf(std::string_view path) { return FileStateFor(path, FormatOf(path)); }

}  // namespace

std::optional<FileState> FileStateFor(std::string_view path, const Format& format) {
  // "mods/Foo.QVP.disabled" gives the stem "mods/Foo" and Enabled false. A bare ".qvp" matches too
  // and gives an empty stem.
  for (const bool enabled : {false, true}) {
    const std::string_view suffix = format.Suffix(enabled);
    if (text::EndsWithFold(path, suffix)) return FileState{path.substr(0, path.size() - suffix.size()), enabled};
  }
  return std::nullopt;
}

Result<std::string> TogglePathFor(std::string_view path, bool enable, const Format& format) {
  const auto state = FileStateFor(path, format);
  if (!state) return Errorf("not a patch file: {}", path);
  // The path is returned as written here, so "Foo.QVP" keeps its upper case when it is enabled
  // already, while disabling it gives "Foo.qvp.disabled".
  if (state->Enabled == enable) return std::string(path);
  return std::string(state->Stem).append(format.Suffix(enable));
}

Result<std::string> TogglePath(std::string_view path, bool enable) { return TogglePathFor(path, enable, QvpFormat); }

Format FormatOf(std::string_view path) { return FileStateFor(path, QzpFormat) ? QzpFormat : QvpFormat; }

bool IsPatchPath(std::string_view path) { return stateOf(path).has_value(); }

bool IsEnabledPatchPath(std::string_view path) {
  const auto state = stateOf(path);
  return state && state->Enabled;
}

std::string_view StripSuffix(std::string_view path) {
  const auto state = stateOf(path);
  return state ? state->Stem : path;
}

std::string OppositePatchPath(std::string_view path) {
  // For a path that is no module, TogglePathFor fails and value_or turns that into the empty
  // string.
  return TogglePathFor(path, !IsEnabledPatchPath(path), FormatOf(path)).value_or("");
}

bool SamePatchPath(std::string_view a, std::string_view b) {
  return text::EqualFold(a, b) || text::EqualFold(StripSuffix(a), StripSuffix(b));
}

}  // namespace velqor::patches
