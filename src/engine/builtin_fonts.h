#pragma once

#include <string_view>

// The font files inside the program, for Font::Parse.
namespace velqor::engine {

extern const std::string_view DejaVuSans;
extern const std::string_view DejaVuSansBold;
extern const std::string_view MPlus;
extern const std::string_view NotoSans;

}  // namespace velqor::engine
