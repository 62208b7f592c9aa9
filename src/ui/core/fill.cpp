/*
 * Builds the text left to right, consuming the format as it goes.
 */
#include "ui/core/fill.h"

#include <algorithm>

#include "base/text/text.h"

namespace velqor::ui::core {

std::string Fill(std::string_view format, std::initializer_list<std::string_view> values) {
  std::string filled;
  for (const std::string_view value : values) {
    // npos is the largest size_t, so the minimum is the nearer placeholder, or npos when neither
    // is left.
    const size_t at = std::min(format.find("%s"), format.find("%d"));
    if (at == std::string_view::npos) break;
    filled.append(format.substr(0, at));
    format.remove_prefix(at + 2);
    filled.append(text::CauseBefore(value, format));
  }
  return filled.append(format);
}

}  // namespace velqor::ui::core
