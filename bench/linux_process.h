#pragma once

#include <string>
#include <string_view>

#include "bench/timing.h"

namespace velqor::bench {

// A process as Linux accounts for it in /proc. Wine answers some questions about other processes with zeros.
class LinuxProcess {
 public:
  static LinuxProcess Self();

  // The one process that a Windows program has started with a command line that begins so.
  static LinuxProcess Running(std::string_view command);

  // The server of this Wine prefix, through which all its programs wait.
  static LinuxProcess WineServer();

  // The memory that no file backs, resident or swapped out, in MiB.
  double PrivateMemory() const;

  // Of all its threads, in user and in kernel mode.
  Milliseconds ProcessorTime() const;

 private:
  explicit LinuxProcess(std::string id) : id_(std::move(id)) {}

  // Empty once the process has ended.
  std::string read(std::string_view file) const;

  std::string id_;
};

}  // namespace velqor::bench
