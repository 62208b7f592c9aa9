/*
 * Gives the document tests a theme that is loaded on first use and then shared, and a way to
 * repeat text.
 */
#pragma once

#include <string>
#include <string_view>

#include "ui/documents/blocks.h"

namespace velqor::ui::documents {

inline const theme::Theme& TestTheme() {
  static const auto theme = theme::Load().value();
  return *theme;
}

inline std::string Repeat(std::string_view piece, size_t times) {
  std::string text;
  while (times-- > 0) text += piece;
  return text;
}

}  // namespace velqor::ui::documents
