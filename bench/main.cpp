// bench.exe [NAME...]: runs those benchmarks or all, and fails when a figure is over its bar.

#include <algorithm>
#include <cstdlib>

#include "bench/benchmarks.h"
#include "platform/os/os.h"
#include "platform/process/process.h"
#include "support/matchers.h"

namespace velqor::bench {
namespace {

using support::Must;

struct Benchmark {
  std::string_view Name;
  void (*Measure)(Report&);
};

constexpr Benchmark Benchmarks[] = {
    {"start", MeasureStart},     {"idle", MeasureIdling},     {"redraw", MeasureRedraw},
    {"list", MeasureLongList},   {"catalog", MeasureCatalog}, {"diamonds", MeasureDiamonds},
    {"install", MeasureInstall}, {"changes", MeasureChanges}, {"backups", MeasureBackups},
    {"size", MeasureSize},
};

// Starts the command line of a process that is to run one benchmark itself.
constexpr std::string_view HereFlag = "--here";

bool runHere(std::string_view name) {
  const auto* benchmark = std::ranges::find(Benchmarks, name, &Benchmark::Name);
  if (benchmark == std::end(Benchmarks)) throw std::runtime_error(fmt::format("there is no benchmark {}", name));
  Report report;
  benchmark->Measure(report);
  return report.AllHeld();
}

// So that no benchmark inherits another's heap.
bool runInNewProcess(const std::string& name) {
  const files::File output = Must(os::StandardOutput());
  const auto child = Must(process::Process::Start(
      {.Path = Must(os::ExecutablePath()), .Arguments = {std::string(HereFlag), name}, .Stdout = &output}));
  return Must(child.Wait(std::chrono::hours(1))) && Must(child.ExitCode()) == EXIT_SUCCESS;
}

bool run(std::vector<std::string> names) {
  if (names.size() == 2 && names.front() == HereFlag) return runHere(names.back());
  if (names.empty()) {
    for (const Benchmark& benchmark : Benchmarks) names.emplace_back(benchmark.Name);
  }
  return std::ranges::count(names, false, runInNewProcess) == 0;
}

}  // namespace
}  // namespace velqor::bench

int main() {
  using namespace velqor;
  try {
    return bench::run(os::Arguments()) ? EXIT_SUCCESS : EXIT_FAILURE;
  } catch (const std::exception& failure) {
    bench::PrintLine(fmt::format("error: {}", failure.what()));
    return EXIT_FAILURE;
  }
}
