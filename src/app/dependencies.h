#pragma once

#include <span>
#include <string>
#include <vector>

#include "app/patch_view.h"

// How the rows of a list depend on each other. The indirect lists of all rows together grow with the square of a
// chain's length, so rows don't hold them: ask for one when it is needed, and keep it for as long as the list is
// current.
namespace velqor::app {

// References that are still to be resolved, in the declared order.
std::vector<Dependency> DependencyRefs(std::span<const manifest::Dependency> declared);
std::vector<Dependency> ConflictRefs(std::span<const std::string> ids);

// Appends the extra references to patches that `base` does not name yet. The others only fill in missing bounds.
void MergeRefs(std::vector<Dependency>& base, std::span<const Dependency> extra);

// Gives every row's dependencies and conflicts the name, the state and the position of the row that they refer to.
void ResolveReferences(PatchList& rows);

// What `row` needs through other patches, each once, in the order of a depth-first walk.
std::vector<Dependency> TransitiveDependencies(const PatchList& rows, const PatchView& row);

// The patches that need `row`: first those that name it themselves, then those that need it through others; each
// group in the order of the list.
std::vector<Dependency> Dependents(const PatchList& rows, const PatchView& row);

}  // namespace velqor::app
