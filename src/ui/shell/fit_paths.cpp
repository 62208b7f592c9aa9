#include "ui/shell/fit_paths.h"

#include <algorithm>

#include "base/path/path.h"
#include "base/text/text.h"

namespace velqor::ui {
namespace {

constexpr std::string_view Separators = "\\/";
constexpr std::string_view ListSeparator = ", ";

// The paths of a value that may list several.
std::vector<std::string_view> pathsIn(std::string_view value) {
  std::vector<std::string_view> paths;
  for (size_t at = value.find(ListSeparator); at != value.npos; at = value.find(ListSeparator)) {
    paths.push_back(value.substr(0, at));
    value.remove_prefix(at + ListSeparator.size());
  }
  paths.push_back(value);
  return paths;
}

int separatorsIn(std::span<const TranslatedLine> parts) {
  int most = 0;
  for (const TranslatedLine& part : parts) {
    for (const std::string& value : part.Values) {
      for (const std::string_view path : pathsIn(value)) {
        most = std::max(most, static_cast<int>(std::ranges::count_if(path, path::IsSeparator)));
      }
    }
  }
  return most;
}

std::string shortened(std::string_view value, int kept) {
  std::vector<std::string> paths;
  for (const std::string_view path : pathsIn(value)) paths.push_back(WithoutMiddle(path, kept));
  return text::Join(paths, ListSeparator);
}

// All of it, with each path shortened to `kept` last elements, or whole for kept = 0.
std::string filled(std::span<const TranslatedLine> parts, int kept) {
  std::vector<std::string> lines;
  for (TranslatedLine part : parts) {
    if (kept > 0) std::ranges::for_each(part.Values, [&](std::string& value) { value = shortened(value, kept); });
    lines.push_back(part.Filled());
  }
  return text::Join(lines, " ");
}

std::vector<std::string> wrap(const theme::Theme& theme, std::string_view text, const TextRoom& room) {
  return theme.Wrap(text, room.Width, room.Size, room.Weight);
}

}  // namespace

std::string WithoutMiddle(std::string_view path, int kept) {
  const std::string_view volume = path::VolumeName(path);
  const size_t head = volume.empty() ? path.find_first_of(Separators) : volume.size();
  if (head >= path.size() || !path::IsSeparator(path[head])) return std::string(path);
  size_t tail = path.size();
  for (int element = 0; element < kept; ++element) {
    tail = path.find_last_of(Separators, tail - 1);
    if (tail == path.npos || tail <= head) return std::string(path);
  }
  std::string shortened = fmt::format("{}{}…{}", path.substr(0, head), path[head], path.substr(tail));
  return shortened.size() < path.size() ? shortened : std::string(path);  // as "//" would become "/…/"
}

std::vector<std::string> FitPaths(const theme::Theme& theme, std::span<const TranslatedLine> parts,
                                  const TextRoom& room) {
  // From the whole paths to those that keep only their last element.
  std::vector<int> kept{0};
  for (int last = separatorsIn(parts) - 1; last > 0; --last) kept.push_back(last);

  std::vector<std::string> lines;
  for (size_t most = room.ShortenFirst ? 1 : room.Lines; most <= room.Lines; ++most) {
    for (const int each : kept) {
      lines = wrap(theme, filled(parts, each), room);
      if (lines.size() <= most) return lines;
    }
  }
  if (lines.size() > room.Lines && room.Lines > 0) {
    const std::span<const std::string> rest = std::span(lines).subspan(room.Lines - 1);
    lines[room.Lines - 1] = theme.Truncate(text::Join(rest, " "), room.Width, room.Size, room.Weight);
    lines.resize(room.Lines);
  }
  return lines;
}

const std::vector<std::string>& FittedText::Get(std::string_view key, int width,
                                                const std::function<std::vector<std::string>()>& fit) {
  if (key != key_ || width != width_) {
    key_ = key;
    width_ = width;
    lines_ = fit();
  }
  return lines_;
}

}  // namespace velqor::ui
