#pragma once

#include <string_view>

#include "bench/timing.h"

namespace velqor::bench {

inline constexpr double MiB = 1024 * 1024;

void PrintLine(std::string_view line);

// Prints a line for each figure: its name, its value, the bar that it must not exceed, and what it was made of.
class Report {
 public:
  void Add(std::string_view name, double figure, double bar, std::string_view unit, std::string_view remark = {});

  // How many times as long as its floor the work took.
  void AddRatio(std::string_view name, Timings timings, double bar);

  bool AllHeld() const { return allHeld_; }

 private:
  bool allHeld_ = true;
};

}  // namespace velqor::bench
