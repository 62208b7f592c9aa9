#pragma once

#include <fmt/core.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/errors/result.h"
#include "platform/files/file.h"

namespace velqor::logging {

// The launcher's log, safe on any thread. Writing never fails: a line that cannot be written is dropped.
class Logger {
 public:
  // Writes nowhere until it is reopened. Debug lines count only when ZENTRIK_DEBUG is exactly "1".
  Logger();

  template <class... Args>
  void Debug(fmt::format_string<const Args&...> format, const Args&... args) {
    if (debug_) write("DEBUG", format, fmt::make_format_args(args...));
  }
  template <class... Args>
  void Info(fmt::format_string<const Args&...> format, const Args&... args) {
    write("INFO", format, fmt::make_format_args(args...));
  }
  template <class... Args>
  void Warn(fmt::format_string<const Args&...> format, const Args&... args) {
    write("WARN", format, fmt::make_format_args(args...));
  }
  template <class... Args>
  void Error(fmt::format_string<const Args&...> format, const Args&... args) {
    write("ERROR", format, fmt::make_format_args(args...));
  }

  // Switches to another file, or to nowhere for an empty path. A file over 5 MiB is first moved to its name with ".1"
  // appended. After a failure the old file is still in use.
  Status Reopen(std::string_view path);

  // Later lines are dropped, but Path stays.
  Status Close();

  std::string Path() const;

 private:
  void write(std::string_view level, fmt::string_view format, fmt::format_args args);

  const bool debug_;
  mutable std::mutex mutex_;
  std::string path_;
  std::optional<files::File> file_;
};

struct Opened {
  std::shared_ptr<Logger> Log;  // never null; writes nowhere after a failure
  Status Outcome;
};

Opened New(std::string_view path);
std::shared_ptr<Logger> NewNop();

}  // namespace velqor::logging
