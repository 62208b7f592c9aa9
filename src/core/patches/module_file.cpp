/*
 * Merges what a module's own record, its sidecar and its file name say into one Patch. Describe
 * starts from the facts of the file, adds the record, lets the sidecar fill gaps, and falls back
 * on the stem last. That order matters, because addSidecar decides by what addRecord has left in
 * the patch.
 */
#include "core/patches/module_file.h"

#include <algorithm>
#include <unordered_set>

#include "base/text/text.h"
#include "base/text/utf8.h"

namespace velqor::patches {
namespace {

constexpr size_t MaxIDCharacters = 128;

// Null both when there is no sidecar and when there is one that could not be read. The pointer
// leads into `file` and lives no longer than it.
const Sidecar* sidecarOf(const ModuleFile& file) {
  return file.Companion && file.Companion->Content ? &*file.Companion->Content : nullptr;
}

// Drops invalid UTF-8 and control characters and keeps at most 128 code points, not bytes. The
// second trim is needed because removing a control character, or cutting the text, can leave a
// blank at either end. The result may be empty.
std::string cleanID(std::string_view raw) {
  std::u32string codes = text::ToUTF32(text::ToValidUTF8(text::Trim(raw), ""));
  std::erase_if(codes, text::IsControl);
  return std::string(text::Trim(text::FromUTF32(codes.substr(0, MaxIDCharacters))));
}

// Trimmed, without the empty ones, and only the first of those that differ just in case.
std::vector<std::string> distinctIDs(const std::vector<std::string>& ids) {
  std::vector<std::string> distinct;
  std::unordered_set<std::string> taken;
  for (const std::string& written : ids) {
    const std::string_view id = text::Trim(written);
    // The empty check comes first, so blank entries never enter the set. {" Foo", "foo", "",
    // "Bar"} gives "Foo" and "Bar".
    if (!id.empty() && taken.insert(text::Lower(id)).second) distinct.emplace_back(id);
  }
  return distinct;
}

// "my_cool-patch.final" becomes "My Cool Patch Final".
std::string displayName(const std::string& stem) {
  std::string spaced = text::Lower(stem);
  std::ranges::replace_if(spaced, [](char c) { return c == '_' || c == '-' || c == '.'; }, ' ');
  std::vector<std::string> words;
  for (const std::string_view word : text::Fields(spaced)) {
    // The size is in bytes, so a first letter of several bytes is upper-cased whole and not split.
    const size_t initial = text::FirstCharacter(word).Size;
    words.push_back(text::Upper(word.substr(0, initial)).append(word.substr(initial)));
  }
  // A stem made up of separators, such as "--", has no words and is shown as it is.
  return words.empty() ? stem : text::Join(words, " ");
}

// Ids are cleaned before the empty ones are erased, since an id of control characters alone
// becomes empty only then. Repeated ids are kept.
std::vector<Dependency> embeddedDependencies(std::vector<Dependency> dependencies) {
  for (Dependency& dependency : dependencies) dependency.ID = cleanID(dependency.ID);
  std::erase_if(dependencies, [](const Dependency& dependency) { return dependency.ID.empty(); });
  return dependencies;
}

// A sidecar lists bare ids, so each one becomes a required dependency. Cleaning comes before the
// search for duplicates, so ids that differ only in dropped characters count as one.
std::vector<Dependency> sidecarDependencies(std::vector<std::string> ids) {
  for (std::string& id : ids) id = cleanID(id);
  std::vector<Dependency> dependencies;
  for (std::string& id : distinctIDs(ids)) dependencies.push_back({.ID = std::move(id), .Required = true});
  return dependencies;
}

// The module reader has trimmed these texts already.
void addRecord(Patch& patch, const qvp::Manifest& record) {
  patch.Known = patch.ManifestFound = true;
  patch.ABI = record.ABI;
  patch.Priority = record.Priority;
  patch.Name = record.Name;
  patch.Description = record.Description;
  patch.Dependencies = embeddedDependencies(record.Dependencies);
  patch.Conflicts = record.Conflicts;
  patch.MinLoaderVersion = record.MinLoaderVersion;
  // Without a version here the patch keeps UnknownVersion, which lets the sidecar, and after it
  // the index, supply one.
  if (!record.Version.empty()) {
    patch.Version = record.Version;
    patch.VersionSource = VersionOrigin::Embedded;
  }
}

void addSidecar(Patch& patch, const Sidecar& sidecar) {
  patch.Known = true;
  if (patch.Name.empty()) patch.Name = sidecar.Name;
  // The sidecar's description replaces the record's, whereas its name above is used only when the
  // record gave none.
  if (!sidecar.Description.empty()) patch.Description = sidecar.Description;
  // A record that was read decides the dependencies, even if it lists none.
  if (!patch.ManifestFound) patch.Dependencies = sidecarDependencies(sidecar.Dependencies);
  // Conflicts add up instead. The record's come first, so its spelling stays: "Foo" with "foo" and
  // "Bar" gives "Foo" and "Bar".
  patch.Conflicts.insert(patch.Conflicts.end(), sidecar.Conflicts.begin(), sidecar.Conflicts.end());
  patch.Conflicts = distinctIDs(patch.Conflicts);
  if (patch.Version == UnknownVersion && !sidecar.Version.empty()) {
    patch.Version = sidecar.Version;
    patch.VersionSource = VersionOrigin::Sidecar;
  }
}

}  // namespace

// An id that is empty after cleaning counts as not given, so the next source is tried. The
// canonical form is taken once, at the end, whichever source won.
std::string ModuleFile::ResolveID() const {
  std::string id = Declared ? cleanID(Declared->ID) : "";
  if (const Sidecar* sidecar = sidecarOf(*this); sidecar && id.empty()) id = cleanID(sidecar->ID);
  return manifest::CanonicalPatchID(id.empty() ? cleanID(Stem) : id);
}

Patch ModuleFile::Describe() const {
  Patch patch{.ID = ResolveID(),
              .Stem = Stem,
              .FileName = Name,
              .Path = Path,
              .Enabled = Enabled,
              .Version = std::string(UnknownVersion),
              .Size = Size};
  if (Declared) {
    addRecord(patch, *Declared);
  } else {
    // A record that cannot be read does not stop the description; the sidecar and the file name
    // can still fill it.
    patch.ManifestError = Declared.error().Text();
  }
  if (const Sidecar* sidecar = sidecarOf(*this)) addSidecar(patch, *sidecar);
  // The stem is used uncleaned here, for when cleaning left nothing of any source.
  if (patch.ID.empty()) patch.ID = Stem;
  if (patch.Name.empty()) patch.Name = displayName(Stem);
  return patch;
}

}  // namespace velqor::patches
