/*
 * Prints each figure beside its bar and remembers whether any went over.
 */
#include "bench/report.h"

#include "base/text/text.h"
#include "platform/os/os.h"

namespace velqor::bench {

void PrintLine(std::string_view line) {
  if (auto output = os::StandardOutput()) Ignore(output->Write(fmt::format("{}\n", text::Trim(line))));
}

void Report::Add(std::string_view name, double figure, double bar, std::string_view unit, std::string_view remark) {
  // A figure equal to its bar holds, so a bar of 0 admits 0. NaN counts as over.
  const bool held = figure <= bar;
  // Once false it stays false, whatever later figures do.
  allHeld_ &= held;
  PrintLine(
      fmt::format("{:<42}{:>6.3g} {:<6} bar {:<5}{:<6}{}", name, figure, unit, bar, held ? "ok" : "OVER", remark));
}

void Report::AddRatio(std::string_view name, Timings timings, double bar) {
  Add(name, timings.Work / timings.Floor, bar, "times",
      fmt::format("{:.5g} ms against {:.5g} ms", timings.Work.count(), timings.Floor.count()));
}

}  // namespace velqor::bench
