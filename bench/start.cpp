#include "bench/benchmarks.h"
#include "bench/samples.h"
#include "bench/shown_program.h"
#include "platform/files/files.h"
#include "platform/os/os.h"
#include "support/matchers.h"

namespace velqor::bench {
namespace {

// Starts one program again and again.
struct Starter {
  process::Command Command;
  std::vector<double> Memory = {};

  Milliseconds operator()() {
    const ShownProgram program(Command);
    Memory.push_back(program.Accounts().PrivateMemory());
    return program.StartTime();
  }
};

}  // namespace

void MeasureStart(Report& report) {
  UsedLauncher folder;
  folder.Open().Close();
  Starter launcher{{folder.PlaceExecutable()}};
  Starter empty{{BuiltProgram("empty_window.exe"), ShownProgram(launcher.Command).DLLs()}};

  report.AddRatio("start to the first frame", Race(21, std::ref(launcher), std::ref(empty)), 1.5);
  const double used = Median(launcher.Memory);
  const double floor = Median(empty.Memory);
  report.Add("private memory, beyond an empty window", used - floor, 30, "MiB",
             fmt::format("{:.1f} MiB against {:.1f} MiB", used, floor));
}

void MeasureSize(Report& report) {
  const int64_t size = support::Must(files::Stat(os::Getenv("VELQOR_RELEASE_EXECUTABLE"))).Size;
  report.Add("stripped 32-bit executable", size / MiB, 8, "MiB", fmt::format("{} bytes", size));
}

}  // namespace velqor::bench
