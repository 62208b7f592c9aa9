#pragma once

#include "platform/process/process.h"

namespace velqor::support {

// Starts a program as this user, but neither elevated nor as an administrator, which every Wine process otherwise is.
// Its own children are ordinary too. Throws on failure.
process::Process StartAsOrdinaryUser(const process::Command& command);

}  // namespace velqor::support
