#pragma once

#include <string_view>

#include "base/errors/result.h"
#include "base/url/url.h"
#include "core/config/paths.h"

namespace velqor::updater {

// The rule for package, launcher and redirect addresses: HTTPS, or in a development build also HTTP to this machine.
Result<url::URL> trustedUpdateURL(std::string_view address, bool production = config::ProductionBuild());

}  // namespace velqor::updater
