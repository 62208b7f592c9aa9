#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/cancel/context.h"
#include "base/errors/result.h"
#include "update/updater/service.h"

// The launcher replaces its own executable in two processes. The running launcher stages and verifies the new build,
// hands it to a helper (a copy of itself) and exits; the helper swaps the files and starts the new build.
namespace velqor::selfupdate {

// The only argument of the helper.
inline constexpr std::string_view HelperFlag = "--zentrik-finish-self-update";

// The only argument of a launcher that the helper has started. Such a launcher writes one byte to its standard output:
// ReportStarted just before its interface starts, ReportFailed before it shows a fatal error.
inline constexpr std::string_view ReportRestartFlag = "--zentrik-report-restart";
inline constexpr std::string_view ReportStarted = "R";
inline constexpr std::string_view ReportFailed = "F";

// The helper gave up while the launcher was still there to tell the user, so the helper itself ends silently.
inline constexpr NamedError ErrHandoffNotCommitted{"launcher handoff not committed"};

inline constexpr NamedError ErrElevatedProcess{"launcher update requires a non-elevated user process"};

// The launcher's half. After a success this process must end with exit code 0 within 60 seconds; after a failure the
// installed executable is untouched.
Status Start(const cancel::Context& context, updater::Service* service, const updater::LauncherRelease& release,
             const updater::ProgressFunc& progress);

// The helper's half, when `arguments` (without the program's name) ask for it: the process then ends with this result.
// None for any other command line.
[[nodiscard]] std::optional<Status> HandleCommand(std::span<const std::string> arguments);

}  // namespace velqor::selfupdate
