/*
 * Starts the replaced launcher with a pipe as its standard output, and polls that pipe together
 * with the process until startup is confirmed, has failed or has taken too long.
 */
#include "update/selfupdate/restart.h"

#include <optional>

#include "base/path/path.h"
#include "update/selfupdate/selfupdate.h"

namespace velqor::selfupdate {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds PollInterval{100};
constexpr std::chrono::seconds ConfirmDeadline{15};
constexpr std::chrono::seconds GracePeriod{2};

// Enough to see a failure that follows the start.
constexpr size_t ReportSize = ReportStarted.size() + ReportFailed.size();

}  // namespace

Status restart(const std::string& executable) {
  process::Pipe report = TRY(process::NewPipe());
  const auto launcher = TRY(process::Process::Start({.Path = executable,
                                                     .Arguments = {std::string(ReportRestartFlag)},
                                                     .Dir = path::Dir(executable),
                                                     .Stdout = &report.WriteEnd,
                                                     .NullStreams = false}));
  // With our copy of the write end closed, the pipe breaks once the launcher's end closes, instead
  // of merely looking empty.
  Ignore(report.WriteEnd.Close());
  return watchRestart(launcher, report.ReadEnd, ConfirmDeadline, GracePeriod);
}

Status watchRestart(const process::Process& launcher, const files::File& report, std::chrono::milliseconds deadline,
                    std::chrono::milliseconds grace) {
  const Clock::time_point begun = Clock::now();
  std::optional<Clock::time_point> started;
  while (!TRY(launcher.Wait(PollInterval))) {
    // Peek leaves the bytes in the pipe, so each pass sees the report from its beginning: "R"
    // stays "R" until a failure makes it "RF", which falls to the next branch.
    const std::string reported = TRY(process::Peek(report, ReportSize), "cannot confirm launcher startup");
    const Clock::time_point now = Clock::now();
    if (reported == ReportStarted) {
      // Counted from the poll that first saw the report. If that was at 14 s, success comes at the
      // first poll from 16 s on, since the 15 s deadline applies only while nothing is reported.
      if (!started) started = now;
      if (now - *started >= grace) return {};
    } else if (!reported.empty()) {
      return Error("restarted launcher reported startup failure");
    } else if (now - begun >= deadline) {
      return Error("launcher startup not confirmed in time; child left undisturbed");
    }
  }
  // An exit at this stage is a failure whatever the code, even 0.
  return Errorf("restarted launcher exited during startup (code {})", TRY(launcher.ExitCode()));
}

}  // namespace velqor::selfupdate
