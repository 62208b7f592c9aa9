#pragma once

#include <string_view>

// The font files inside the program, for Font::Parse.
namespace velqor::engine {

std::string_view DejaVuSans();
std::string_view DejaVuSansBold();
std::string_view MPlus();
std::string_view NotoSans();

}  // namespace velqor::engine
