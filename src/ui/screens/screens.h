#pragma once

#include <memory>

#include "ui/core/screen.h"

// The window's three screens. Making one is cheap: a screen loads nothing until it is first updated.
namespace velqor::ui::screens {

std::unique_ptr<core::Screen> NewPatchesScreen();
std::unique_ptr<core::Screen> NewProfilesScreen();
std::unique_ptr<core::Screen> NewSettingsScreen();

}  // namespace velqor::ui::screens
