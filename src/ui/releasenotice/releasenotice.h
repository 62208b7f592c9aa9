#pragma once

#include <string_view>

// The licences of all that the launcher holds of other people's work. tools/notices.py gathers them for each build.
namespace velqor::ui::releasenotice {

// The notices as they are built in: between two markers.
extern const std::string_view Stored;

// What lies between the markers; empty unless both are there.
std::string_view Text(std::string_view stored = Stored);

}  // namespace velqor::ui::releasenotice
