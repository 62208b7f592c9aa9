#pragma once

#include <string>
#include <vector>

#include "bench/linux_process.h"
#include "bench/timing.h"
#include "platform/process/process.h"

namespace velqor::bench {

// Another program, started and watched from outside until its window is on the screen. It is killed with this object.
//
// The window must be as large as the launcher's, in the middle of an otherwise empty screen, and have the colour of the
// launcher's sidebar at its left edge.
class ShownProgram {
 public:
  explicit ShownProgram(const process::Command& command);
  ~ShownProgram();

  // From before the process was made until the display server had its pixels.
  Milliseconds StartTime() const { return startTime_; }

  // The full paths of the DLLs that it has loaded.
  std::vector<std::string> DLLs() const;

  LinuxProcess Accounts() const { return LinuxProcess::Running(path_); }

 private:
  std::string path_;
  Stopwatch stopwatch_;
  process::Process process_;
  Milliseconds startTime_;
};

}  // namespace velqor::bench
