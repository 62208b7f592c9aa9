#include "base/path/path.h"
#include "bench/benchmarks.h"
#include "bench/samples.h"
#include "core/fsutil/hash.h"
#include "support/locations.h"
#include "support/matchers.h"
#include "update/updater/backup.h"

// What a scan costs as the backups pile up. The backups folder is never cleared, so it holds a backup for every install
// that the player ever made; each round adds one, as an install does, and the scan that follows must show it.
namespace velqor::bench {
namespace {

constexpr int InstalledPatches = 20;
constexpr int64_t FirstBackup = 1'600'000'000;  // in Unix seconds; each later one a minute later

class Folder {
 public:
  explicit Folder(int backups) : folder_(InstalledPatches, InstalledPatches) {
    for (int number = 0; number < backups; ++number) addBackup(number % 2 == 0 ? "committed" : "rolled_back");
    folder_.Open();
  }

  // The scan after an install, which has left a new backup of the first patch.
  Milliseconds ScanAfterInstall() {
    const std::string newest = addBackup("committed");
    const Stopwatch stopwatch;
    const auto rows = folder_.Rescan().Patches;
    const Milliseconds elapsed = stopwatch.Elapsed();
    if (app::FindRow(*rows, SampleID(0))->RollbackBackup != newest) {
      throw std::runtime_error("the scan did not find the newest backup");
    }
    return elapsed;
  }

 private:
  // Each is newer than those before it.
  std::string addBackup(std::string_view status) {
    const int number = made_++;
    const std::string id = fmt::format("20250101-000000-{}-{:04x}", SampleID(0), number);
    const std::string relPath = fmt::format("velqor/{}.qvp", SampleID(0));
    const std::string saved = fmt::format("module {}", number);
    const std::string dir = path::Join(folder_.Paths().BackupsDir, id);
    support::WriteFile(path::Join(dir, "files", relPath), saved);
    support::WriteFile(
        path::Join(dir, "backup.json"),
        updater::formatBackup({.SchemaVersion = updater::BackupSchemaVersion,
                               .ID = id,
                               .PatchID = SampleID(0),
                               .Status = std::string(status),
                               .CreatedAt = {.UnixSeconds = FirstBackup + number * 60},
                               .GameDir = folder_.Game().Path(),
                               .PreviousVersion = "1.0",
                               .PrimaryFile = relPath,
                               .WasEnabled = true,
                               .Files = {{relPath, true, fsutil::HashBytes(saved), std::ssize(saved)}}}));
    return id;
  }

  UsedLauncher folder_;
  int made_ = 0;
};

}  // namespace

void MeasureBackups(Report& report) {
  Folder many(1'000);
  Folder one(1);
  report.AddRatio("scan after an install, 1,000 backups against 1",
                  Race(21, [&] { return many.ScanAfterInstall(); }, [&] { return one.ScanAfterInstall(); }), 1.5);
}

}  // namespace velqor::bench
