#pragma once

#include <string_view>

#include "base/errors/result.h"
#include "core/manifest/manifest.h"

namespace velqor::updater {

// The catalog inside a signed document, once the signature, the claims and the catalog itself have passed, and it is
// for the game that `address` asks for.
Result<manifest::Manifest> openSignedCatalog(std::string_view jws, std::string_view address);

}  // namespace velqor::updater
