#include "platform/locks/guarded.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace velqor::locks {
namespace {

TEST(Guarded, LosesNothingWhenManyThreadsTakeANewLockAtOnce) {
  constexpr int Threads = 6;
  constexpr int Steps = 200;
  for (int round = 0; round < 20; ++round) {
    Guarded<std::pair<int, int>> twins;
    std::atomic<int> arrived = 0;
    const auto work = [&] {
      for (++arrived; arrived < Threads;) std::this_thread::yield();
      for (int step = 0; step < Steps; ++step) {
        {
          const auto writing = twins.Write();
          writing->second = ++writing->first;
        }
        const auto reading = twins.Read();
        ASSERT_EQ(reading->first, reading->second);
      }
    };
    std::vector<std::jthread> threads;
    for (int i = 0; i < Threads; ++i) threads.emplace_back(work);
    threads.clear();
    ASSERT_EQ(twins.Read()->first, Threads * Steps);
  }
}

}  // namespace
}  // namespace velqor::locks
