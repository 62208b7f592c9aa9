/*
 * Looks a keyword up in a fixed table, where the longer "flex-" and "space-" spellings share a
 * value with the short ones; case and surrounding spaces count.
 */
#include "toolkit/trellix/align.h"

#include <utility>

namespace velqor::trellix {

AlignType NewAlign(std::string_view keyword) {
  using enum AlignType;
  static constexpr std::pair<std::string_view, AlignType> Keywords[] = {
      {"center", Center},   {"top", Top},
      {"bottom", Bottom},   {"left", Left},
      {"right", Right},     {"stretch", Stretch},
      {"start", Start},     {"flex-start", Start},
      {"end", End},         {"flex-end", End},
      {"between", Between}, {"space-between", Between},
      {"around", Around},   {"space-around", Around},
      {"evenly", Evenly},   {"space-evenly", Evenly},
  };
  for (const auto& [name, type] : Keywords) {
    if (name == keyword) return type;
  }
  // The caller cannot tell a misspelt keyword from one that was left out.
  return Auto;
}

}  // namespace velqor::trellix
