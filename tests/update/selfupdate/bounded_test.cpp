#include "update/selfupdate/bounded.h"

#include <future>

#include "support/matchers.h"

namespace velqor::selfupdate {
namespace {

using namespace std::chrono_literals;
using namespace support;

TEST(Bounded, GivesTheStepsResultAndStartsNothingTooLate) {
  EXPECT_THAT(bounded({}, []() -> Result<int> { return 7; }), Gives(7));
  EXPECT_THAT(bounded({}, []() -> Status { return Error("no"); }), FailsWith("no"));
  EXPECT_THAT(bounded(cancel::Context().WithTimeout(0s), []() -> Status { std::abort(); }),
              FailsAs(cancel::ErrDeadlineExceeded));
}

TEST(Bounded, StepsThatEndAtOnceDoNotHarmTheNextThread) {
  for (int i = 0; i < 1000; ++i) Must(bounded(cancel::Context().WithTimeout(20s), [] { return Status(); }));
}

TEST(Bounded, AnAbandonedStepKeepsWhatItOwnsUntilItEnds) {
  std::promise<void> goOn;
  std::promise<void> released;
  std::future<void> gone = released.get_future();
  std::shared_ptr<void> owned(nullptr, [released = std::move(released)](void*) mutable { released.set_value(); });

  auto step = [owned = std::move(owned), signal = goOn.get_future()]() -> Status {
    signal.wait();
    return Error("too late");
  };
  EXPECT_THAT(bounded(cancel::Context().WithTimeout(200ms), std::move(step)), FailsAs(cancel::ErrDeadlineExceeded));
  EXPECT_EQ(gone.wait_for(0s), std::future_status::timeout);
  goOn.set_value();
  EXPECT_EQ(gone.wait_for(10s), std::future_status::ready);
}

}  // namespace
}  // namespace velqor::selfupdate
