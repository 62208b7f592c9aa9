#include "base/path/path.h"

#include <algorithm>
#include <vector>

#include "base/text/text.h"

namespace velqor::path {
namespace {

constexpr std::string_view Separators = "\\/";

bool startsWithSeparator(std::string_view path) { return !path.empty() && IsSeparator(path.front()); }

bool hasDrive(std::string_view path) { return path.size() >= 2 && !IsSeparator(path[0]) && path[1] == ':'; }

// Where the element that begins at or after `start` ends.
size_t endOfElement(std::string_view path, size_t start) {
  return std::min(path.find_first_of(Separators, start), path.size());
}

// The elements of a path without a volume that are left once "." and ".." have done their work.
std::vector<std::string_view> elementsOf(std::string_view path, std::string_view separators) {
  const bool rooted = !path.empty() && separators.contains(path.front());
  std::vector<std::string_view> elements;
  while (!path.empty()) {
    const std::string_view element = path.substr(0, path.find_first_of(separators));
    path.remove_prefix(std::min(element.size() + 1, path.size()));
    if (element.empty() || element == ".") continue;
    if (element == ".." && !elements.empty() && elements.back() != "..") {
      elements.pop_back();
    } else if (element != ".." || !rooted) {
      elements.push_back(element);
    }
  }
  return elements;
}

// Writes the first of the separators.
std::string cleanElements(std::string_view path, std::string_view separators) {
  const std::string_view separator = separators.substr(0, 1);
  const std::string joined = text::Join(elementsOf(path, separators), separator);
  if (!path.empty() && separators.contains(path.front())) return std::string(separator) + joined;
  return joined.empty() ? "." : joined;
}

std::string replaced(std::string_view path, char from, char to) {
  std::string result(path);
  std::ranges::replace(result, from, to);
  return result;
}

}  // namespace

std::string_view VolumeName(std::string_view path) {
  if (hasDrive(path)) return path.substr(0, 2);
  if (!startsWithSeparator(path) || !startsWithSeparator(path.substr(1))) return {};

  // A host and its share, or "?" and a device. The device "UNC" has a host and a share after it.
  size_t end = endOfElement(path, endOfElement(path, 2) + 1);
  const std::string device = ToSlash(path.substr(0, end));
  if (text::EqualFold(device, "//?/UNC") || text::EqualFold(device, "//./UNC")) {
    end = endOfElement(path, endOfElement(path, end + 1) + 1);
  }
  return path.substr(0, end);
}

bool IsAbs(std::string_view path) {
  return hasDrive(path) ? startsWithSeparator(path.substr(2)) : !VolumeName(path).empty();
}

std::string Clean(std::string_view path) {
  const std::string_view volume = VolumeName(path);
  if (volume.size() == path.size() && IsAbs(path)) return FromSlash(path);

  const std::string rest = cleanElements(path.substr(volume.size()), Separators);
  // "a\..\C:" must not turn into a drive.
  const bool becameDrive = volume.empty() && hasDrive(rest);
  return (becameDrive ? ".\\" : FromSlash(volume)) + rest;
}

std::string CleanSlashed(std::string_view path) { return cleanElements(path, "/"); }

std::string Join(std::initializer_list<std::string_view> elements) {
  std::string joined;
  for (std::string_view element : elements) {
    if (!joined.empty() && IsSeparator(joined.back())) {
      // "\" and "\a" must not turn into a share.
      while (startsWithSeparator(element)) element.remove_prefix(1);
    } else if (!joined.empty() && joined.back() != ':') {
      joined += '\\';
    }
    joined += element;
  }
  return joined.empty() ? joined : Clean(joined);
}

std::string Resolve(std::string_view base, std::string_view path) {
  return IsAbs(path) ? std::string(path) : Join(base, path);
}

std::string_view Base(std::string_view path) {
  if (path.empty()) return ".";
  path.remove_prefix(VolumeName(path).size());
  path = path.substr(0, path.find_last_not_of(Separators) + 1);
  return path.empty() ? "\\" : path.substr(path.find_last_of(Separators) + 1);
}

std::string Dir(std::string_view path) {
  return Clean(path.substr(0, std::max(VolumeName(path).size(), path.find_last_of(Separators) + 1)));
}

std::string_view Ext(std::string_view path) {
  const size_t at = path.find_last_of(".\\/");
  return at != path.npos && path[at] == '.' ? path.substr(at) : std::string_view();
}

Result<std::string> Rel(std::string_view base, std::string_view target) {
  const auto root = [](std::string_view path) {
    const std::string_view volume = VolumeName(path);
    return FromSlash(volume) + (IsAbs(path) || startsWithSeparator(path.substr(volume.size())) ? "\\" : "");
  };
  const auto from = elementsOf(base.substr(VolumeName(base).size()), Separators);
  const auto to = elementsOf(target.substr(VolumeName(target).size()), Separators);
  const auto [up, down] = std::ranges::mismatch(from, to, text::EqualFold);
  if (!text::EqualFold(root(base), root(target)) || (up != from.end() && *up == "..")) {
    return Errorf("cannot make {} relative to {}", target, base);
  }

  std::vector<std::string_view> steps(static_cast<size_t>(from.end() - up), "..");
  steps.insert(steps.end(), down, to.end());
  return steps.empty() ? "." : text::Join(steps, "\\");
}

std::string ToSlash(std::string_view path) { return replaced(path, '\\', '/'); }

std::string FromSlash(std::string_view path) { return replaced(path, '/', '\\'); }

}  // namespace velqor::path
