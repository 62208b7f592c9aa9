/*
 * Runs the conversation by which a launcher gives its update to a helper process, with one
 * function for each end. handoff starts the helper with a pipe for each direction, sends the
 * offer, then the commit, and calls signalCommit after both answers have come back as expected.
 * accept mirrors the second half, since its caller has already received the offer. One deadline,
 * set before the helper starts, covers the exchange.
 */
#include "update/selfupdate/handoff.h"

#include "base/path/path.h"
#include "base/text/text.h"
#include "platform/process/process.h"
#include "update/selfupdate/bounded.h"
#include "update/selfupdate/selfupdate.h"

namespace velqor::selfupdate {
namespace {

constexpr char Ready[] = "ready";
constexpr char Commit[] = "commit";
constexpr char Accepted[] = "accepted";

constexpr std::chrono::seconds KillTimeout{5};

struct RunningHelper {
  process::Process Process;
  std::shared_ptr<Channel> Pipes;
};

// The helper's ends of the pipes close here, so that its exit ends our reads.
Result<RunningHelper> startHelper(const std::string& recoveryPath) {
  process::Pipe input = TRY(process::NewPipe());
  process::Pipe output = TRY(process::NewPipe());
  const process::Command command{.Path = recoveryPath,
                                 .Arguments = {std::string(HelperFlag)},
                                 .Dir = path::Dir(recoveryPath),
                                 .Stdin = &input.ReadEnd,
                                 .Stdout = &output.WriteEnd};
  process::Process helper = TRY(process::Process::Start(command), "start launcher update helper");
  return RunningHelper{std::move(helper),
                       std::make_shared<Channel>(std::move(output.ReadEnd), std::move(input.WriteEnd))};
}

template <class Message>
Status takeTurn(const cancel::Context& context, Channel& helper, const Message& message, std::string_view expected) {
  TRY(context.Check());
  TRY(helper.Send(message));
  const auto answer = TRY(helper.Receive<std::string>());
  // Any answer but the expected word is taken as the helper's error text and quoted in ours.
  if (answer != expected) return Errorf("helper refused handoff: {}", text::Quote(answer));
  return {};
}

Status commit(const cancel::Context& context, const std::shared_ptr<Channel>& helper, const Offer& offer,
              const std::function<Status()>& signalCommit) {
  // The lambda copies what it uses, because a worker of `bounded` may still be in a blocking call
  // after this function has returned.
  const auto exchange = [context, helper, offer]() -> Status {
    TRY(takeTurn(context, *helper, offer, Ready));
    return takeTurn(context, *helper, std::string(Commit), Accepted);
  };
  TRY(bounded(context, exchange));
  // A cancellation that arrived during the exchange still counts here; once signalCommit has run,
  // the helper takes the update as committed.
  TRY(context.Check());
  return signalCommit();
}

}  // namespace

Status handoff(const cancel::Context& context, const std::string& recoveryPath, const Offer& offer,
               const std::function<Status()>& signalCommit) {
  const cancel::Context deadline = context.WithTimeout(HandoffTimeout);
  TRY(deadline.Check());
  const RunningHelper helper = TRY(startHelper(recoveryPath));
  const Status committed = commit(deadline, helper.Pipes, offer, signalCommit);
  if (!committed) {
    // Until the helper is really gone it holds the lock, and the download that our caller is about to remove.
    Ignore(helper.Process.Kill());
    // The wait has its own five seconds, since `deadline` may already have run out.
    Ignore(helper.Process.Wait(KillTimeout));
  }
  return committed;
}

Status accept(Channel& launcher) {
  TRY(launcher.Send(std::string(Ready)));
  const auto answer = launcher.Receive<std::string>();
  // A failed read and a wrong word are treated alike: neither is a commit.
  if (!answer || *answer != Commit) return Error("launcher did not commit the update");
  return launcher.Send(std::string(Accepted));
}

}  // namespace velqor::selfupdate
