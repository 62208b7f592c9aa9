#include "bench/benchmarks.h"
#include "bench/samples.h"
#include "support/matchers.h"

// What a click that changes a patch costs the window's thread, from the click until the list shows the outcome or the
// task has started. Another launcher may have changed the folder since the list was shown, so it is looked at again.
namespace velqor::bench {
namespace {

using support::Must;

constexpr int CatalogEntries = 1'000;

// A launcher whose patches all came from the catalog, with its first scan done. The catalog is the same for any number
// of patches, so that only what grows with them makes a difference.
class Window {
 public:
  explicit Window(int installed) : folder_(installed, CatalogEntries) {
    folder_.Service();  // so that no download leaves this machine
    folder_.RecordInstalls();
    folder_.Open();
    if (!folder_.Row(SampleID(0)).CanRollback) throw std::runtime_error("the backups were not found");
  }

  Milliseconds Toggle() {
    const Stopwatch stopwatch;
    const auto asked = Must(folder_.App().TogglePatch(SampleID(0), !enabled_, true));
    const Milliseconds elapsed = stopwatch.Elapsed();
    if (asked || folder_.Row(SampleID(0)).Enabled == enabled_) throw std::runtime_error("the patch was not toggled");
    enabled_ = !enabled_;
    return elapsed;
  }

  // The update of a patch that is installed; its download is then cancelled.
  Milliseconds StartInstall() {
    const Stopwatch stopwatch;
    const Status started = folder_.App().InstallPatch(SampleID(0));
    const Milliseconds elapsed = stopwatch.Elapsed();
    folder_.App().CancelTask();
    folder_.Finish(started);
    return elapsed;
  }

 private:
  UsedLauncher folder_;
  bool enabled_ = true;
};

}  // namespace

void MeasureChanges(Report& report) {
  Window many(1'000);
  Window few(20);
  report.AddRatio("toggle, 1,000 installed patches against 20",
                  Race(21, [&] { return many.Toggle(); }, [&] { return few.Toggle(); }), 1.5);
  report.AddRatio("install's start, 1,000 patches against 20",
                  Race(11, [&] { return many.StartInstall(); }, [&] { return few.StartInstall(); }), 1.5);
}

}  // namespace velqor::bench
