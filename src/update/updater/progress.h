#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

namespace velqor::updater {

enum class Stage { Download, Extract, Install, Rollback, Done };

// How far a long operation has come.
struct Progress {
  updater::Stage Stage = Stage::Download;
  int64_t Done = 0;   // bytes while downloading and extracting, steps otherwise
  int64_t Total = 0;  // not positive when it is unknown
  std::string Message;

  // The share that is done, from 0 to 1; -1 without a total.
  double Fraction() const {
    return Total > 0 ? std::clamp(static_cast<double>(Done) / static_cast<double>(Total), 0.0, 1.0) : -1;
  }

  bool operator==(const Progress&) const = default;
};

// Called on the thread of the operation that reports. It may be empty.
using ProgressFunc = std::function<void(const Progress&)>;

inline void report(const ProgressFunc& progress, Stage stage, int64_t done, int64_t total, const char* message) {
  if (progress) progress({stage, done, total, message});
}

}  // namespace velqor::updater
