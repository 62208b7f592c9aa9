#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace velqor::ui::core {

// Puts the values, in order, in place of each "%s" and "%d". Everything else stays as it is, as does a placeholder for
// which no value is left; the values themselves are never searched for placeholders. A value that ends with a full stop
// where the format has one leaves its own out.
std::string Fill(std::string_view format, std::initializer_list<std::string_view> values);

}  // namespace velqor::ui::core
