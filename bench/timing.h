#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace velqor::bench {

using Milliseconds = std::chrono::duration<double, std::milli>;

// Runs from the moment that it is made.
class Stopwatch {
 public:
  Milliseconds Elapsed() const { return std::chrono::steady_clock::now() - started_; }

 private:
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

template <class T>
T Median(std::vector<T> samples) {
  std::ranges::sort(samples);
  return samples.at(samples.size() / 2);
}

struct Timings {
  Milliseconds Work;
  Milliseconds Floor;
};

// The median times of two functions that time themselves. They take turns, so that whatever else the machine does slows
// both alike. One round ahead of the others warms the caches and does not count.
Timings Race(int rounds, auto work, auto floor) {
  work();
  floor();
  std::vector<Milliseconds> workTimes;
  std::vector<Milliseconds> floorTimes;
  for (int round = 0; round < rounds; ++round) {
    workTimes.push_back(work());
    floorTimes.push_back(floor());
  }
  return {Median(workTimes), Median(floorTimes)};
}

}  // namespace velqor::bench
