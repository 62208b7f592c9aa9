#pragma once

#include <chrono>
#include <string>

#include "base/errors/result.h"
#include "platform/process/process.h"

namespace velqor::selfupdate {

// Starts the new launcher and waits for proof that it came up. It is never killed, whatever the result.
Status restart(const std::string& executable);

// Succeeds once the launcher has reported its start within `deadline`, and has then run for `grace` without another
// word.
Status watchRestart(const process::Process& launcher, const files::File& report, std::chrono::milliseconds deadline,
                    std::chrono::milliseconds grace);

}  // namespace velqor::selfupdate
