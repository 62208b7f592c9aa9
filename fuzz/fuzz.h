#pragma once

#include <source_location>
#include <string_view>

namespace velqor::fuzz {

// Each target defines this. It is called with any bytes at all.
void Try(std::string_view input);

// Makes a finding of the input unless the property holds.
void Require(bool holds, std::source_location where = std::source_location::current());

}  // namespace velqor::fuzz
