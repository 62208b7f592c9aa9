#pragma once

#include <string_view>

namespace velqor::trellix {

// Along a row or column, Center, End, Between, Around and Evenly distribute the children. Across it, Center and End
// move them and Stretch resizes them. Every other value acts as Auto.
enum class AlignType { Auto, Center, Top, Bottom, Left, Right, Start, End, Stretch, Between, Around, Evenly };

// Reads a keyword such as "center", "flex-end" or "space-between", matched exactly. Anything else is Auto.
AlignType NewAlign(std::string_view keyword);

}  // namespace velqor::trellix
