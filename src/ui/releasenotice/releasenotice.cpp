#include "ui/releasenotice/releasenotice.h"

namespace velqor::ui::releasenotice {

std::string_view Text(std::string_view stored) {
  using namespace std::string_view_literals;
  constexpr std::string_view Marker = "\0Zentrik third-party notices v1\0"sv;
  if (stored.size() < 2 * Marker.size() || !stored.starts_with(Marker) || !stored.ends_with(Marker)) return {};
  return stored.substr(Marker.size(), stored.size() - 2 * Marker.size());
}

}  // namespace velqor::ui::releasenotice
