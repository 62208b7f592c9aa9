#pragma once

#include <string>
#include <string_view>

// How this build names itself.
namespace velqor::version {

std::string_view LauncherVersion();

// A version as users see it: trimmed, and with a "v" in front of a digit.
std::string Label(std::string_view version = LauncherVersion());

std::string UserAgent();

}  // namespace velqor::version
