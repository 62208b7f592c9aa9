#pragma once

#include <string>
#include <vector>

#include "app/patch_view.h"

namespace velqor::app {

// What would break if `row` of the list were enabled, or disabled. Optional dependencies never warn.
std::vector<std::string> ToggleWarnings(const PatchList& rows, const PatchView& row, bool enable);

}  // namespace velqor::app
