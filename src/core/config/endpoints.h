#pragma once

#include <string>
#include <string_view>

#include "base/errors/result.h"
#include "base/url/url.h"

namespace velqor::config {

// The built-in catalog addresses of ORVIK and of DROSK.
std::string DefaultManifestURL();
std::string DroskManifestURL();
std::string ManifestURLFor(std::string_view game);

// Accepts HTTPS, and plain HTTP to this machine; never credentials.
Result<url::URL> ParseManifestURL(std::string_view address);

// Like ParseManifestURL, but a blank address passes.
Status ValidateManifestURL(std::string_view address);

}  // namespace velqor::config
