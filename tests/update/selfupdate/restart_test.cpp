#include "update/selfupdate/restart.h"

#include "support/matchers.h"

namespace velqor::selfupdate {
namespace {

using namespace std::chrono_literals;
using namespace support;

// This process plays a launcher that keeps running. The deadline has always passed.
TEST(WatchRestart, NeedsExactlyTheStartReport) {
  const auto watch = [](std::string_view report) {
    process::Pipe pipe = Must(process::NewPipe());
    if (!report.empty()) Ignore(pipe.WriteEnd.Write(report));
    return watchRestart(process::Process::Current(), pipe.ReadEnd, 0ms, 300ms);
  };
  const auto begun = std::chrono::steady_clock::now();
  EXPECT_THAT(watch("R"), Succeeds());
  EXPECT_GE(std::chrono::steady_clock::now() - begun, 300ms);

  EXPECT_THAT(watch("RF"), FailsWith("restarted launcher reported startup failure"));
  EXPECT_THAT(watch(""), FailsWith("launcher startup not confirmed in time; child left undisturbed"));

  const files::File closed = Must(process::NewPipe()).ReadEnd;
  EXPECT_THAT(watchRestart(process::Process::Current(), closed, 1min, 0ms),
              FailsWith(testing::StartsWith("cannot confirm launcher startup: ")));
}

}  // namespace
}  // namespace velqor::selfupdate
