#pragma once

#include <string_view>

#include "app/runtime.h"

// Newer releases of the launcher itself.
namespace velqor::app {

// Whether this is a release build. No other looks for launcher releases, or acts on an offer.
bool ProductionLauncher();

// Looks for a newer release and records the offer, provided that the running `executable` is properly signed.
void CheckLauncher(Runtime& runtime, const cancel::Context& context, const updater::CatalogSource& source,
                   std::string_view executable);

}  // namespace velqor::app
