#pragma once

#include <concepts>
#include <string>
#include <string_view>

// Damaged variants of a real file. Each function throws when its place is not in the file.
namespace velqor::support {

// With a little-endian number, as wide as its type, written at `offset`.
template <std::unsigned_integral Number>
std::string Overwritten(std::string file, size_t offset, Number number) {
  for (size_t i = 0; i < sizeof number; ++i) file.at(offset + i) = static_cast<char>(number >> (8 * i));
  return file;
}

// With the first occurrence of `from` replaced.
inline std::string Replaced(std::string file, std::string_view from, std::string_view to) {
  return file.replace(file.find(from), from.size(), to);
}

// Hands `read` the file cut off at every fourth byte, and with a huge number written there.
void ForEachDamage(const std::string& file, auto read) {
  for (size_t offset = 0; offset + 4 <= file.size(); offset += 4) {
    read(file.substr(0, offset));
    read(Overwritten(file, offset, 0xFFFF'FFF0u));
  }
}

}  // namespace velqor::support
