/*
 * Parses INI text into a map of sections and answers lookups from it. The constructor stores names
 * in lower case and Get lowers what it is asked for, so both sides must keep doing so to match.
 * PatchDir and LoaderVersion try lists of sections and keys, and an empty value counts as absent.
 * The views returned point into the map, so the LoaderINI must outlive them. ExpandVariables works
 * on its own, on a value already read.
 */
#include "core/game/loader_ini.h"

#include <algorithm>

#include "base/text/text.h"
#include "base/text/utf8.h"

namespace velqor::game {
namespace {

constexpr size_t NotFound = std::string_view::npos;

std::string normalName(std::string_view name) { return text::Lower(text::Trim(name)); }

std::string_view unquote(std::string_view value) {
  // At least two characters are needed, or a lone quote would count as both its opening and its
  // closing one.
  const bool quoted = value.size() >= 2 && value.front() == value.back() && (value[0] == '"' || value[0] == '\'');
  return quoted ? value.substr(1, value.size() - 2) : value;
}

struct Reference {
  std::string_view Name;
  size_t Size = 0;  // 0 when the "$" stands for itself
};

// Reads what follows a "$". Malformed braces are a reference without a name.
Reference readReference(std::string_view rest) {
  if (rest.empty()) return {};
  if (rest.front() == '{') {
    const size_t close = rest.find('}');
    // For "{HOME}/x", `close` is 5, so the name is "HOME" and the size 6. Without a closing brace
    // only the "{" is consumed, and the rest stays as text.
    return close == NotFound ? Reference{"", 1} : Reference{rest.substr(1, close - 1), close + 1};
  }
  // Such a name is one character long: of "$12" the name is "1", and the "2" stays as text.
  if (text::IsDigit(rest.front()) || std::string_view("*#$@!?-").contains(rest.front())) return {rest.substr(0, 1), 1};
  const std::string_view name(rest.begin(),
                              std::ranges::find_if(rest, [](char c) { return !text::IsAlphanumeric(c) && c != '_'; }));
  // If no name character follows, as in "$/x", the size is 0 and ExpandVariables puts the "$"
  // back.
  return {name, name.size()};
}

}  // namespace

LoaderINI::LoaderINI(std::string_view content) {
  // The pointer stays valid while further sections are added, since a std::map does not move its
  // elements.
  auto* section = &sections_[""];
  for (const std::string_view raw : text::Split(text::TrimBOM(content), '\n')) {
    const std::string_view line = text::Trim(raw);
    // Only a whole line can be a comment; a ";" after a value stays part of the value.
    if (line.starts_with(';') || line.starts_with('#')) continue;
    if (line.starts_with('[')) {
      const size_t close = line.find(']');
      // A header such as "[]" is skipped, and the keys after it go to the section before. A
      // repeated header adds to its earlier section, where a key given again replaces the old
      // value.
      if (close != NotFound && close > 1) section = &sections_[normalName(line.substr(1, close - 1))];
    } else if (const auto entry = text::Cut(line, "="); entry && !entry->first.empty()) {
      (*section)[normalName(entry->first)] = unquote(text::Trim(entry->second));
    }
  }
}

std::string_view LoaderINI::Get(std::string_view section, std::string_view key) const {
  const auto entries = sections_.find(text::Lower(section));
  if (entries == sections_.end()) return {};
  const auto entry = entries->second.find(text::Lower(key));
  // Trimmed once more because unquoting can bare blanks that stood inside the quotes.
  return entry == entries->second.end() ? "" : text::Trim(entry->second);
}

std::string_view LoaderINI::PatchDir(const Spec& game) const {
  const std::string loaderKey = std::string(game.LoaderName) + "_dir";
  const std::string_view keys[]{"patch_dir", "patches_dir", "patchdir", "patchesdir", loaderKey, "dir", "path"};
  // The first five leave out "dir" and "path", so that these general names in [launcher] are not
  // taken for the patch folder.
  const auto launcherKeys = std::span(keys).first(5);
  const std::string_view globalKeys[]{"patchdir", "patchesdir"};

  std::string_view dir = firstInLoaderSections(game, keys);
  if (dir.empty()) dir = firstIn("launcher", launcherKeys);
  return dir.empty() ? firstIn("", globalKeys) : dir;
}

std::string_view LoaderINI::LoaderVersion(const Spec& game) const {
  const std::string_view keys[]{"loader_version", "version"};
  return firstInLoaderSections(game, keys);
}

std::string_view LoaderINI::firstIn(std::string_view section, std::span<const std::string_view> keys) const {
  for (const std::string_view key : keys) {
    if (const std::string_view value = Get(section, key); !value.empty()) return value;
  }
  return {};
}

std::string_view LoaderINI::firstInLoaderSections(const Spec& game, std::span<const std::string_view> keys) const {
  const std::string longName = std::string(game.ID).append(game.LoaderName);
  const std::string_view sections[]{game.LoaderName, longName, "patcher"};
  // All keys of one section are tried before the next section, so "path" in the first outranks
  // "patch_dir" in "patcher".
  for (const std::string_view section : sections) {
    if (const std::string_view value = firstIn(section, keys); !value.empty()) return value;
  }
  return {};
}

std::string ExpandVariables(std::string_view value, const std::function<std::string(std::string_view name)>& lookUp) {
  std::string expanded;
  // In "a$DIR/b" the name is "DIR" with size 3, and the loop goes on with "/b". What `lookUp`
  // gives goes straight to the result, so a "$" in it is not expanded again.
  while (const auto parts = text::Cut(value, "$")) {
    const auto [before, rest] = *parts;
    const Reference reference = readReference(rest);
    expanded += before;
    if (reference.Size == 0) expanded += '$';
    if (!reference.Name.empty()) expanded += lookUp(reference.Name);
    value = rest.substr(reference.Size);
  }
  return expanded.append(value);
}

}  // namespace velqor::game
