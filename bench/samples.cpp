/*
 * Makes the sample data of the benchmarks: catalog entries, modules, and the folder of a launcher
 * that has been in use. Everything follows from a patch's number, so the module on disk, the
 * catalog entry and the index record of one number agree without being passed around. The
 * constructor of UsedLauncher fills the game, the configuration and the cached catalog;
 * RecordInstalls can add the index and the backups; Open then starts the app and checks what it
 * lists.
 */
#include "bench/samples.h"

#include "base/path/path.h"
#include "core/fsutil/hash.h"
#include "core/patches/index.h"
#include "support/locations.h"
#include "support/matchers.h"
#include "update/updater/backup.h"
#include "update/updater/catalog_cache.h"

namespace velqor::bench {
namespace {

using support::Must;

constexpr std::string_view Subjects[] = {"Widescreen", "Force feedback", "Night lighting", "Engine sound",
                                         "Replay",     "Tyre wear",      "Pit crew"};
constexpr std::string_view Kinds[] = {"fix", "overhaul", "tweaks", "pack", "restoration"};

support::Module sampleModule(int number) {
  const manifest::Patch entry = SampleEntry(number);
  // Every fifth module, patch 0 among them, is older than the 1.2 of its catalog entry, so the
  // launcher has updates to offer. MeasureChanges relies on that for patch 0.
  return {.ID = entry.ID,
          .Version = number % 5 == 0 ? "1.1" : entry.Version,
          .Name = entry.Name,
          .Description = entry.Description};
}

}  // namespace

// Padding to five digits makes the order of the text match the order of the numbers up to 99,999.
std::string SampleID(int number) { return fmt::format("sample-patch-{:05}", number); }

manifest::Patch SampleEntry(int number) {
  const std::string id = SampleID(number);
  // Fills every hash field of the entry, though it is the hash of the ID and not of any file.
  // RecordInstalls hashes the module's real bytes instead.
  const std::string hash = fsutil::HashBytes(id);
  // Seven subjects and five kinds share no factor, so a pair comes back only after 35 patches; the
  // piece of the hash helps to tell those apart.
  const std::string name = fmt::format("{} {} {}", Subjects[number % std::size(Subjects)],
                                       Kinds[number % std::size(Kinds)], hash.substr(0, 4));
  const std::string module = fmt::format("velqor/{}.qvp", id);
  return {.ID = id,
          .Name = name,
          .Version = "1.2",
          .Description = name + " makes the game behave on modern computers as it did on those of its own day.",
          .URL = fmt::format("https://patches.example/files/{}-1.2.zip", id),
          .SHA256 = hash,
          .Size = 150'000 + number,
          .Changelog = {{"1.2", "No longer crashes when a race is restarted in the rain."},
                        {"1.1", "Works with the second edition of the game."}},
          .Readme = fmt::format("# {}\n\nInstall it, then set `Enabled=1` in **{}.ini**.\n", name, id),
          .Files = {{module, hash, 200'000}, {fmt::format("velqor/{}.ini", id), hash, 300}},
          .PrimaryFile = module};
}

manifest::Manifest SampleCatalog(int entries) {
  manifest::Manifest catalog{.SchemaVersion = 1, .Game = std::string(manifest::OrvikGame)};
  for (int number = 0; number < entries; ++number) {
    manifest::Patch& entry = catalog.Patches.emplace_back(SampleEntry(number));
    // Every fourth entry needs the one at half its number: 3 needs 1, 7 needs 3, 11 needs 5. The
    // needed number is always smaller, so it is in the catalog and no cycle can arise.
    if (number % 4 == 3) entry.Dependencies = {{.ID = SampleID(number / 2), .MinVersion = "1.0", .Required = true}};
  }
  Must(catalog.Validate());
  return catalog;
}

UsedLauncher::UsedLauncher(int installed, int catalogEntries) : installed_(installed), catalogEntries_(catalogEntries) {
  Game().AddLoader("1.0.0");
  // Patches 9, 19, 29 and so on are disabled. RecordInstalls repeats this test for the index, and
  // the two must stay alike.
  for (int number = 0; number < installed; ++number) Game().AddModule(sampleModule(number), number % 10 != 9);

  Must(Paths().Ensure());
  Configure([](config::Config& config) {
    config.NetworkSetupPending = false;
    config.NetworkEnabled = true;
    config.CheckUpdatesOnStartup = false;
  });
  // Loaded back after the change, so that the cache is saved under the address and channel that
  // the configuration file really holds.
  const config::Config config = config::Load(Paths().ConfigFile).Value;
  const auto catalog = std::make_shared<const manifest::Manifest>(SampleCatalog(catalogEntries));
  Must(updater::saveCache(Paths(), {config.ManifestURL, config.UpdateChannel}, {catalog, calendar::Now()}));
}

void UsedLauncher::RecordInstalls() const {
  const calendar::Time installedAt = calendar::Now();
  patches::Index index;
  for (int number = 0; number < installed_; ++number) {
    const std::string id = SampleID(number);
    const std::string relPath = fmt::format("velqor/{}.qvp", id);
    // Built from the same description as the constructor's module, so that the index gives the
    // hash and size of the installed file.
    const std::string module = support::MakeModule(sampleModule(number));
    const std::string hash = fsutil::HashBytes(module);
    const auto size = std::ssize(module);
    support::Module replaced = sampleModule(number);
    // Older than both installed versions, 1.1 and 1.2, so a rollback leads to a different module.
    replaced.Version = "1.0";
    const std::string previous = support::MakeModule(replaced);
    // One ID ties three things together: the index record, the name of the backup's folder and the
    // backup.json inside it.
    const std::string backupID = fmt::format("20250101-000000-{}-{:04}", id, number);
    index.Set({.ID = id,
               .Version = sampleModule(number).Version,
               .PrimaryFile = relPath,
               .Enabled = number % 10 != 9,
               .Files = {{relPath, hash, size}},
               .InstalledAt = installedAt,
               .ArchiveSHA256 = SampleEntry(number).SHA256,
               .BackupID = backupID});

    const std::string backupDir = path::Join(Paths().BackupsDir, backupID);
    // The hash and size written to backup.json below are those of this older module, not of the
    // installed one.
    support::WriteFile(path::Join(backupDir, "files", relPath), previous);
    support::WriteFile(
        path::Join(backupDir, "backup.json"),
        updater::formatBackup({.SchemaVersion = updater::BackupSchemaVersion,
                               .ID = backupID,
                               .PatchID = id,
                               .Status = std::string(updater::BackupCommitted),
                               .CreatedAt = installedAt,
                               .GameDir = Game().Path(),
                               .PreviousVersion = "1.0",
                               .PrimaryFile = relPath,
                               .WasEnabled = true,
                               .Files = {{relPath, true, fsutil::HashBytes(previous), std::ssize(previous)}}}));
  }
  Must(index.Save(Paths().InstalledIndexFile));
}

app::App& UsedLauncher::Open() {
  // Catalog and modules both number their patches from 0. As long as no more are installed than
  // the catalog lists, each installed patch shares the row of its entry, and there are as many
  // rows as entries.
  const auto rows = AppFixture::Open().Snapshot().Patches;
  if (std::ssize(*rows) != catalogEntries_ || std::ranges::count_if(*rows, &app::PatchView::Installed) != installed_) {
    throw std::runtime_error("the launcher does not list the sample patches:\n" + Log());
  }
  return App();
}

// Returns the path of the copy, which the idle benchmark starts as a program of its own.
std::string UsedLauncher::PlaceExecutable() const {
  constexpr std::string_view Name = "velqor-launcher.exe";
  return Game().Parent().Write(Name, support::ReadFile(BuiltProgram(Name)));
}

std::string BuiltProgram(std::string_view name) { return path::Join(support::BuildDir, "bin", name); }

}  // namespace velqor::bench
