#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/calendar/calendar.h"
#include "base/errors/result.h"
#include "platform/files/file.h"

// This process and the system around it.
namespace velqor::os {

// Makes Windows look for DLLs in the system folder only. The launcher may lie in a game folder, beside a patch loader
// that is named after a system DLL, so this comes before anything else.
void RestrictDLLSearch();

// The command line without the program's name.
std::vector<std::string> Arguments();

// Empty when the variable is not set.
std::string Getenv(std::string_view name);

Result<std::string> ExecutablePath();
Result<std::string> WindowsDir();
Result<std::string> SystemDir();

// A handle of its own for a standard stream; fails when the process has no such stream.
Result<files::File> StandardInput();
Result<files::File> StandardOutput();

// The same point in time, with the offset that the user's time zone has then.
calendar::Time InLocalZone(calendar::Time time);

}  // namespace velqor::os
