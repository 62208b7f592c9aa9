/*
 * Turns the scanned modules, the catalog and the game's details into the patch list and the
 * loader's view. BuildRows pairs modules with catalog entries, works out where each pair belongs
 * by name, and has matchedRow, unlistedRow or catalogRow make its row. Backups and cut-short
 * changes are laid over the finished row, and references are resolved last, over the whole list.
 * BuildLoaderView works alike for the loader and shares describeRelease and isOutdated with the
 * patches. Changelogs and readmes are not copied: the views share ownership of the catalog.
 */
#include "app/rows.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>

#include "app/dependencies.h"
#include "base/path/path.h"
#include "base/text/text.h"
#include "core/manifest/version.h"
#include "core/patches/format.h"
#include "update/updater/requirements.h"

namespace velqor::app {
namespace {

// What one row is made of. One of the two may be missing.
struct Pairing {
  // Both pointers borrow from what BuildRows was given, so a pairing must not outlive the
  // installed modules or the catalog.
  const patches::Patch* Module = nullptr;
  const manifest::Patch* Entry = nullptr;

  // A module that describes itself keeps its own name.
  const std::string& Name() const {
    // Without a module the entry is read unchecked, so at least one of the two must be set.
    return !Module || (Entry && !Entry->Name.empty() && !Module->ManifestFound) ? Entry->Name : Module->Name;
  }
};

// A missing catalog and a failed channel filter both give an empty list; installed modules then
// get rows without an entry.
std::vector<const manifest::Patch*> channelEntries(const RowContext& context) {
  if (!context.Catalog) return {};
  return context.Catalog->FilterChannel(context.Config.UpdateChannel).value_or(std::vector<const manifest::Patch*>{});
}

// Of several entries for one patch the last counts, but one under an alias never displaces another.
std::vector<Pairing> pairUp(std::span<const patches::Patch> installed,
                            std::span<const manifest::Patch* const> entries) {
  // `chosen` maps a lower-cased canonical id to the position of the entry that counts. `unpaired`
  // holds that entry at the same position, and null at the positions of entries that lost.
  std::unordered_map<std::string, size_t> chosen(entries.size());
  std::vector<const manifest::Patch*> unpaired(entries.size());
  for (size_t position = 0; position < entries.size(); ++position) {
    const std::string canonical = manifest::CanonicalPatchID(entries[position]->ID);
    const auto [slot, first] = chosen.try_emplace(text::Lower(canonical), position);
    // An alias is kept when it comes first, until an entry under the canonical id takes its place.
    if (!first && !text::EqualFold(entries[position]->ID, canonical)) continue;
    // With entries 0 and 3 both under the canonical id, position 3 clears slot 0, fills slot 3 and
    // leaves the map pointing to 3. On a first entry the slot cleared is its own, which the next
    // line fills.
    unpaired[std::exchange(slot->second, position)] = nullptr;
    unpaired[position] = entries[position];
  }

  std::vector<Pairing> pairings;
  pairings.reserve(installed.size() + entries.size());
  for (const patches::Patch& module : installed) {
    const auto slot = chosen.find(text::Lower(module.ID));
    // Taking the entry out of `unpaired` keeps it from getting a second row below. The module's id
    // is only lower-cased here, so it must already be canonical to find its entry.
    pairings.push_back({&module, slot == chosen.end() ? nullptr : std::exchange(unpaired[slot->second], nullptr)});
  }
  for (const manifest::Patch* entry : unpaired) {
    if (entry) pairings.push_back({nullptr, entry});
  }
  return pairings;
}

// Where each pairing stands when they are sorted by their lower-cased names. Equal names keep their order.
std::vector<size_t> placesByName(std::span<const Pairing> pairings) {
  std::vector<std::pair<std::string, size_t>> names;
  names.reserve(pairings.size());
  // The size before the insertion is the pairing's own index. As the second member of the pair it
  // also breaks ties, which keeps equal names in order without a stable sort.
  for (const Pairing& pairing : pairings) names.emplace_back(text::Lower(pairing.Name()), names.size());
  std::ranges::sort(names);

  std::vector<size_t> places(names.size());
  // Turns the sorted order around, from place to pairing into pairing to place. Names b, a, c sort
  // to indices 1, 0, 2, which gives places 1, 0, 2: b goes second, a first, c third.
  for (size_t place = 0; place < names.size(); ++place) places[names[place].second] = place;
  return places;
}

// No module yields Manifest; matchedRow sets that origin when the catalog supplies the version.
VersionOrigin originOf(const patches::Patch& module) {
  switch (module.VersionSource) {
    case patches::VersionOrigin::Embedded: return VersionOrigin::Embedded;
    case patches::VersionOrigin::Sidecar: return VersionOrigin::Sidecar;
    case patches::VersionOrigin::Index: return VersionOrigin::Index;
    case patches::VersionOrigin::None: break;
  }
  return VersionOrigin::None;
}

std::string loaderWarning(const game::Info& game, const patches::Patch& module) {
  const auto warning = updater::CheckLoaderVersion(game.LoaderVersion, module.MinLoaderVersion);
  // When the check itself fails, its error text becomes the warning, so the failure still shows on
  // the row.
  return warning ? *warning : warning.error().Text();
}

// Status and Action keep their defaults, NotInstalled and None, so the caller must at least set
// Status. An empty version becomes UnknownVersion here, which matchedRow relies on when it looks
// for a version to fill in.
PatchView installedRow(const game::Info& game, const patches::Patch& module) {
  return {.ID = module.ID,
          .FileName = module.FileName,
          .Path = module.Path,
          .RelPath = module.PrimaryFile,
          .Enabled = module.Enabled,
          .Installed = true,
          .Known = module.Known,
          .Version = module.Version.empty() ? std::string(patches::UnknownVersion) : module.Version,
          .VersionSource = originOf(module),
          .Description = module.Description,
          .Dependencies = DependencyRefs(module.Dependencies),
          .Conflicts = ConflictRefs(module.Conflicts),
          .FileConflict = module.FileConflict,
          .Warnings = module.Warnings,
          .Size = module.Size,
          .Priority = module.Priority,
          .ABI = module.ABI,
          .ManifestFound = module.ManifestFound,
          .ManifestError = module.ManifestError,
          .MinLoaderVersion = module.MinLoaderVersion,
          .LoaderWarning = loaderWarning(game, module)};
}

// For the catalog's patches and its loader alike.
template <class View, class Release>
void describeRelease(View& view, const RowContext& context, const Release& release) {
  // A translation that exists but is empty counts as none, and the untranslated changelog is used.
  const auto localized = release.ChangelogLocalized.find(context.Config.Language);
  const bool translated = localized != release.ChangelogLocalized.end() && !localized->second.empty();
  view.AvailableVersion = release.Version;
  view.ChangelogURL = release.ChangelogURL;
  // The shared pointer owns the whole catalog but points at one changelog in it, so the catalog
  // lives as long as any view that shows it. `release` must therefore belong to context.Catalog.
  // The readme below works the same way.
  view.Changelog =
      ReleaseHistory(release.Version, {context.Catalog, translated ? &localized->second : &release.Changelog});
  if (!text::IsBlank(release.Readme)) view.Readme = {context.Catalog, &release.Readme};
}

std::vector<std::string> iniPaths(std::span<const manifest::File> files) {
  std::vector<std::string> paths;
  for (const manifest::File& file : files) {
    if (text::EndsWithFold(file.Path, ".ini")) paths.push_back(file.Path);
  }
  std::ranges::sort(paths);
  return paths;
}

void describeEntry(PatchView& row, const RowContext& context, const manifest::Patch& entry) {
  describeRelease(row, context, entry);
  row.CatalogID = entry.ID;
  row.Known = true;
  row.INIPaths = iniPaths(entry.Files);
  // The module's own description wins; the entry's only fills a blank.
  if (row.Description.empty()) row.Description = entry.Description;
}

// Whether the entry lists this very file, by its name and its hash.
bool listsModule(const manifest::Patch& entry, const patches::Patch& module) {
  // Without the first test, a module that has no hash would match an entry's file that has none
  // either.
  return !module.SHA256.empty() && std::ranges::any_of(entry.Files, [&](const manifest::File& file) {
    return patches::SamePatchPath(file.Path, module.PrimaryFile) && text::EqualFold(file.SHA256, module.SHA256);
  });
}

// None when the two cannot be compared.
std::optional<bool> isOutdated(std::string_view installed, std::string_view available) {
  if (!IsKnownVersion(installed)) return std::nullopt;
  const auto order = manifest::Compare(installed, available);
  return order ? std::optional(*order < 0) : std::nullopt;
}

// Installed 1.2 against available 1.3 gives UpdateAvailable and Update. An equal or newer
// installed version gives UpToDate and no action. When the two cannot be compared, the status is
// UnknownVersion and a reinstall is offered, but HasUpdate stays false.
void applyUpdateStatus(PatchView& row) {
  const auto outdated = isOutdated(row.Version, row.AvailableVersion);
  row.HasUpdate = outdated == true;
  row.Status = !outdated   ? PatchStatus::UnknownVersion
               : *outdated ? PatchStatus::UpdateAvailable
                           : PatchStatus::UpToDate;
  row.Action = !outdated ? PatchAction::Reinstall : *outdated ? PatchAction::Update : PatchAction::None;
}

// Whether the installed module is the release that the entry describes.
bool isEntrysRelease(std::string_view installed, const manifest::Patch& entry) {
  if (!IsKnownVersion(installed)) return false;
  const auto order = manifest::Compare(installed, entry.Version);
  // A failed comparison counts as another release, which leaves the entry's requirements out.
  return order && *order == 0;
}

PatchView matchedRow(const RowContext& context, const patches::Patch& module, const manifest::Patch& entry) {
  PatchView row = installedRow(context.Game, module);
  describeEntry(row, context, entry);
  // Must come before the two steps below, which read the version. A module without a version whose
  // file is listed in an entry for 1.4 becomes 1.4 here, takes on that entry's references and ends
  // as UpToDate.
  if (row.Version == patches::UnknownVersion && listsModule(entry, module)) {
    row.Version = entry.Version;
    row.VersionSource = VersionOrigin::Manifest;
  }
  // What the entry requires and excludes is that of its own release. Another version, older or newer, may need other
  // patches, and warnings about those would be about files that are not there.
  if (isEntrysRelease(row.Version, entry)) {
    MergeRefs(row.Dependencies, DependencyRefs(entry.Dependencies));
    MergeRefs(row.Conflicts, ConflictRefs(entry.Conflicts));
  }
  applyUpdateStatus(row);
  return row;
}

PatchView unlistedRow(const RowContext& context, const patches::Patch& module) {
  PatchView row = installedRow(context.Game, module);
  // A history without a changelog, so it lists the installed version alone, without notes.
  row.Changelog = ReleaseHistory(row.Version);
  // A loaded catalog decides first: the row is then NotInCatalog even when its version is unknown.
  // Action stays None in each case.
  row.Status = context.Catalog               ? PatchStatus::NotInCatalog
               : IsKnownVersion(row.Version) ? PatchStatus::UpdateUnavailable
                                             : PatchStatus::UnknownVersion;
  return row;
}

// The row gets the canonical id, so that FindRow finds an entry listed under an alias. Installed
// stays false and Version empty.
PatchView catalogRow(const RowContext& context, const manifest::Patch& entry) {
  PatchView row{.ID = manifest::CanonicalPatchID(entry.ID),
                .Status = PatchStatus::NotInstalled,
                .Action = PatchAction::Install,
                .Dependencies = DependencyRefs(entry.Dependencies),
                .Conflicts = ConflictRefs(entry.Conflicts)};
  if (!entry.PrimaryFile.empty()) row.FileName = path::Base(entry.PrimaryFile);
  describeEntry(row, context, entry);
  return row;
}

// Nothing about a patch whose change waits to be taken back says that it stands whole, nor offers to change it.
void markCutShort(PatchView& row) {
  row.Status = PatchStatus::CutShort;
  row.Action = PatchAction::None;
  row.HasUpdate = false;
}

PatchView rowOf(const RowContext& context, const Pairing& pairing) {
  if (!pairing.Module) return catalogRow(context, *pairing.Entry);
  return pairing.Entry ? matchedRow(context, *pairing.Module, *pairing.Entry) : unlistedRow(context, *pairing.Module);
}

}  // namespace

PatchList BuildRows(const RowContext& context, std::span<const patches::Patch> installed,
                    const NewestBackups& backups) {
  const std::vector<Pairing> pairings = pairUp(installed, channelEntries(context));
  const std::vector<size_t> places = placesByName(pairings);

  // Rows are too large to sort, and a big catalog is read fastest from front to back: each is made right in its place.
  PatchList rows(pairings.size());
  for (size_t position = 0; position < pairings.size(); ++position) {
    const Pairing& pairing = pairings[position];
    PatchView& row = rows[places[position]];
    // Replaces the whole row, so the name, the suffix, the rollback and the cut-short mark can
    // only be set after it.
    row = rowOf(context, pairing);
    row.Name = pairing.Name();
    row.PatchSuffix = context.Game.PatchSuffix;
    // Backups are looked up by lower-cased id. One whose patch is no longer installed is not
    // offered, as planRollback would refuse it.
    if (const auto backup = backups.find(text::Lower(row.ID)); row.Installed && backup != backups.end()) {
      row.CanRollback = true;
      row.RollbackBackup = backup->second;
    }
    // Overrides the status and action that rowOf chose. The test for an empty set spares
    // lower-casing every id when nothing was cut short.
    if (!context.CutShort.PatchIDs.empty() && context.CutShort.PatchIDs.contains(text::Lower(row.ID))) {
      markCutShort(row);
    }
  }
  // Needs every row in its final place, since a reference records where its patch stands in the
  // list.
  ResolveReferences(rows);
  return rows;
}

namespace {

LoaderView loaderView(const RowContext& context) {
  LoaderView view{.InstalledVersion = context.Game.LoaderVersion,
                  .DLL = context.Game.LoaderDLL,
                  .INIPaths = {std::string(LoaderININame(context.Config))}};
  const manifest::LoaderUpdate* release = OfferedLoader(context);
  // Without an offered release the view keeps its default status and action, and DLL stays empty
  // when the game has no loader.
  if (!release) return view;

  describeRelease(view, context, *release);
  // With no loader in the game, the first supported name stands in; chooseLoaderDLL falls back to
  // the same one when no name is asked for.
  if (view.DLL.empty()) view.DLL = game::LoaderDLLNames.front();
  const auto outdated = isOutdated(view.InstalledVersion, view.AvailableVersion);
  view.HasUpdate = outdated == true;
  view.Status = !outdated   ? LoaderStatus::UnknownVersion
                : *outdated ? LoaderStatus::UpdateAvailable
                            : LoaderStatus::UpToDate;
  // An unknown installed version also leads to Update here, whereas a patch in that state is
  // offered a reinstall.
  view.Action = view.Status == LoaderStatus::UpToDate ? LoaderAction::None : LoaderAction::Update;
  return view;
}

}  // namespace

LoaderView BuildLoaderView(const RowContext& context) {
  LoaderView view = loaderView(context);
  // Applied outside loaderView so that it also covers the early return there, when no release is
  // offered.
  if (context.CutShort.Loader) {
    view.Status = LoaderStatus::CutShort;
    view.Action = LoaderAction::None;
    view.HasUpdate = false;
  }
  return view;
}

const manifest::LoaderUpdate* OfferedLoader(const RowContext& context) {
  // Null both without a catalog and when the channel lookup fails, so callers must test the
  // result.
  return context.Catalog ? context.Catalog->LoaderForChannel(context.Config.UpdateChannel).value_or(nullptr) : nullptr;
}

std::string_view LoaderININame(const config::Config& config) { return game::SpecFor(config.ActiveGame()).LoaderINI; }

}  // namespace velqor::app
