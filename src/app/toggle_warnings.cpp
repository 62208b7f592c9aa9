#include "app/toggle_warnings.h"

#include <fmt/core.h>

#include <algorithm>

#include "app/dependencies.h"
#include "base/text/text.h"

namespace velqor::app {
namespace {

// The end of the sentence about a requirement in that state; empty when it is met.
std::string_view shortcoming(DependencyState state) {
  switch (state) {
    case DependencyState::Missing: return ", which is not installed";
    case DependencyState::Unknown: return ", but its version cannot be verified";
    case DependencyState::Disabled: return ", which is disabled";
    case DependencyState::Incompatible: return " with a compatible version";
    case DependencyState::Enabled: break;
  }
  return "";
}

void addUnmet(std::vector<std::string>& warnings, const PatchView& row, const std::vector<Dependency>& references) {
  for (const Dependency& reference : references) {
    const std::string_view ending = shortcoming(reference.State);
    if (!reference.Required || ending.empty()) continue;
    const std::string_view verb = reference.After ? "requires and must load after" : "requires";
    warnings.push_back(fmt::format("{} {} {}{}", row.Name, verb, reference.Name, ending));
  }
}

bool declaresConflict(const PatchView& row, const PatchView& other) {
  return std::ranges::any_of(row.Conflicts,
                             [&](const Dependency& conflict) { return text::EqualFold(conflict.ID, other.ID); });
}

std::vector<std::string> enablingWarnings(const PatchList& rows, const PatchView& row) {
  std::vector<std::string> warnings;
  if (!row.LoaderWarning.empty()) warnings.push_back(row.LoaderWarning);
  addUnmet(warnings, row, row.Dependencies);
  addUnmet(warnings, row, TransitiveDependencies(rows, row));
  for (const PatchView& other : rows) {
    if (other.Installed && other.Enabled && (declaresConflict(row, other) || declaresConflict(other, row))) {
      warnings.push_back(fmt::format("{} conflicts with {}, which is enabled", row.Name, other.Name));
    }
  }
  return warnings;
}

std::vector<std::string> disablingWarnings(const PatchList& rows, const PatchView& row) {
  auto dependents = Dependents(rows, row);
  std::ranges::sort(dependents, {}, &Dependency::Row);

  std::vector<std::string> warnings;
  for (const Dependency& dependent : dependents) {
    if (dependent.Required && dependent.State == DependencyState::Enabled) {
      warnings.push_back(fmt::format("{} depends on {}", dependent.Name, row.Name));
    }
  }
  return warnings;
}

}  // namespace

std::vector<std::string> ToggleWarnings(const PatchList& rows, const PatchView& row, bool enable) {
  return enable ? enablingWarnings(rows, row) : disablingWarnings(rows, row);
}

}  // namespace velqor::app
