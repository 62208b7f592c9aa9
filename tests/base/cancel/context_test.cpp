#include "base/cancel/context.h"

#include <thread>

#include "support/matchers.h"

namespace velqor::cancel {
namespace {

using namespace std::chrono_literals;
using namespace support;

TEST(Context, CancellingReachesChildrenButNotParents) {
  Source root;
  Source child(root.Get());
  Source(child.Get()).Cancel();
  EXPECT_FALSE(child.Get().Done());

  const Source grandchild(child.Get().WithTimeout(1h));
  const std::jthread canceller([&] { root.Cancel(); });
  EXPECT_THAT(grandchild.Get().Sleep(1h), FailsAs(ErrCanceled));
  EXPECT_TRUE(Source(root.Get()).Get().Done());
}

TEST(Context, NoWakeUpIsLostWhenCancellingRacesWithWaiting) {
  for (int round = 0; round < 200; ++round) {
    Source source;
    std::jthread sleepers[4];
    for (auto& sleeper : sleepers)
      sleeper = std::jthread([&] { EXPECT_THAT(source.Get().Sleep(1h), FailsAs(ErrCanceled)); });
    source.Cancel();
  }
}

TEST(Context, TheEarliestDeadlineHolds) {
  const Source child(Context().WithTimeout(20ms));
  EXPECT_THAT(child.Get().WithTimeout(1h).Sleep(1h), FailsAs(ErrDeadlineExceeded));
  EXPECT_THAT(Context().Sleep(1ms), Succeeds());
}

}  // namespace
}  // namespace velqor::cancel
