#pragma once

#include <string_view>

#include "base/errors/result.h"
#include "base/json/value.h"
#include "update/updatesig/keys.h"

namespace velqor::updatesig {

// Verifies a JSON Web Signature in its compact form with the built-in key of `purpose` (PatchPurpose or
// LauncherPurpose) and returns its claims, which are a JSON object. Callers test the type of each claim that they read.
Result<json::Value> VerifyCompact(std::string_view document, std::string_view purpose);

}  // namespace velqor::updatesig
