#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "core/game/games.h"

namespace velqor::game {

// The settings in a loader's INI file. Any text will do: lines that make no sense are skipped.
class LoaderINI {
 public:
  explicit LoaderINI(std::string_view content);

  // Names match without regard to case, and keys before any header are in the section "". Empty when there is no value.
  std::string_view Get(std::string_view section, std::string_view key) const;

  // Loaders have named these two in many ways; the first value found counts. Both may be empty.
  std::string_view PatchDir(const Spec& game) const;
  std::string_view LoaderVersion(const Spec& game) const;

 private:
  std::string_view firstIn(std::string_view section, std::span<const std::string_view> keys) const;
  std::string_view firstInLoaderSections(const Spec& game, std::span<const std::string_view> keys) const;

  std::map<std::string, std::map<std::string, std::string>> sections_;
};

// Replaces $NAME and ${NAME} by what `lookUp` gives for the name, as a Unix shell would. %NAME% stays.
std::string ExpandVariables(std::string_view value, const std::function<std::string(std::string_view name)>& lookUp);

}  // namespace velqor::game
