#pragma once

#include <string_view>

#include "base/errors/result.h"

// Hands things to the Windows shell. Success only means that the shell was started.
namespace velqor::game {

Status OpenFolder(std::string_view path);
Status OpenFile(std::string_view path);

// Refuses anything but an https address.
Status OpenURL(std::string_view address);

}  // namespace velqor::game
