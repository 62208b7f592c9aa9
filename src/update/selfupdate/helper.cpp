// The helper's half of the update. The helper trusts nothing about how it was started, and checks every file again.

#include "base/path/path.h"
#include "base/text/text.h"
#include "core/fsutil/paths.h"
#include "platform/os/os.h"
#include "update/selfupdate/bounded.h"
#include "update/selfupdate/builds.h"
#include "update/selfupdate/guards.h"
#include "update/selfupdate/handoff.h"
#include "update/selfupdate/replace.h"
#include "update/selfupdate/restart.h"
#include "update/selfupdate/selfupdate.h"
#include "update/selfupdate/staging.h"

namespace velqor::selfupdate {
namespace {

Result<std::shared_ptr<Channel>> openLauncherPipes() {
  auto input = os::StandardInput();
  auto output = os::StandardOutput();
  // handoff connects both streams to pipes, so a console or a file here means another kind of
  // start.
  if (!input || !output || !process::IsPipe(*input) || !process::IsPipe(*output)) {
    return Error("this private helper must be started by the launcher");
  }
  return std::make_shared<Channel>(*std::move(input), *std::move(output));
}

Status checkLocation(std::string_view self) {
  if (path::Base(self) != RecoveryName || !isStageName(path::Base(path::Dir(self)))) {
    return Error("invalid launcher helper location");
  }
  return {};
}

// The ordinary user whom both processes run as.
Result<security::SID> commonUser(const process::Process& parent) {
  const security::SID user = TRY(updateUser(process::Process::Current()));
  // An elevated or service parent makes updateUser fail, and is refused with the same error as a
  // different user.
  const auto parentUser = updateUser(parent);
  if (!parentUser || *parentUser != user) return Error("expected a non-elevated parent with the same user SID");
  return user;
}

// The file to replace is never named in the offer: it is the one that our parent runs from. Windows spells
// that path in its own way, and ours as the launcher was started: "C:" may be "c:" here.
Result<std::string> parentExecutable(const process::Process& parent, std::string_view self) {
  const std::string executable = TRY(parent.ExecutablePath());
  // With the helper in C:\Apps\stage, the parent has to run from C:\Apps: two Dir steps up from
  // our file and one up from the parent's must meet, letter case aside. Dir works on the text, so
  // both paths have to be clean.
  if (path::Clean(self) != self || path::Clean(executable) != executable ||
      !text::EqualFold(path::Dir(executable), path::Dir(path::Dir(self))) ||
      !text::EqualFold(path::Ext(executable), ".exe")) {
    return Error("helper must be staged directly beside its parent launcher");
  }
  TRY(fsutil::CleanRelativePath(path::Base(executable)));
  return executable;
}

Status awaitCleanExit(const process::Process& parent) {
  // A wait that fails counts like one that times out, because the parent may still be running from
  // the file to be replaced.
  if (!parent.Wait(HandoffTimeout).value_or(false)) {
    return Error("original launcher did not close in time; update not installed");
  }
  if (const auto code = parent.ExitCode(); !code || *code != 0) {
    return Error("original launcher did not close normally; update not installed");
  }
  return {};
}

// One run of the update, which committed_ divides into two phases. deadline_ starts with the
// object and bounds the exchange of messages; the waits for the lock and for the parent's exit
// each get a fresh HandoffTimeout.
class Helper {
 public:
  explicit Helper(std::shared_ptr<Channel> launcher) : launcher_(std::move(launcher)) {}

  // Until the commit it is the launcher that tells the user of a failure; from then on there is only the helper.
  Status Run() {
    const Status updated = update();
    if (updated) return {};
    if (committed_) return Errorf("{}\n\nPrevious launcher recovery copy: {}", updated.error(), self_);
    // Best effort: the original error is returned whether or not the text gets through. The lambda
    // holds its own share of the channel and a copy of the text, as the worker may outlast this
    // call.
    Ignore(bounded(deadline_, [launcher = launcher_, text = updated.error().Text()] { return launcher->Send(text); }));
    return Join({ErrHandoffNotCommitted, updated.error()});
  }

 private:
  Status update() {
    self_ = TRY(os::ExecutablePath());
    TRY(checkLocation(self_));
    const process::Process parent = TRY(process::Process::Parent(), "open parent launcher");
    const security::SID user = TRY(commonUser(parent));
    const std::string executable = TRY(parentExecutable(parent, self_));

    // These locals live until replace returns, so the folders stay pinned and the lock stays open
    // through the swap and the restart.
    const PinnedFolders folders = TRY(pinParent(executable));
    const files::File stage = TRY(openStage(path::Dir(self_), user));
    const security::Event gate = TRY(installGate(folders.front(), user, GateMode::Open));
    // A lock that is already set would end the later wait in takeOver at once, without a commit by
    // this launcher. A failed query counts as set.
    if (gate.IsSet().value_or(true)) return Error("expected an uncommitted installation lock");

    const Offer offer = TRY(bounded(deadline_, [launcher = launcher_] { return launcher->Receive<Offer>(); }));
    TRY(checkUpgrade(offer.Release));
    const ReplaceSteps steps{
        .CheckOld = [&](const files::File& file) { return bindOld(file, offer.OldSHA256); },
        .CheckNew = [&](const files::File& file) { return updater::VerifyLauncherUpdate(file.Path(), offer.Release); },
        .BeforeSwap = [&] { return takeOver(gate, parent); },
        .Swap = files::Replace,
        .Restart = restart,
    };
    return replace(executable, stage.Path(), steps);
  }

  Status takeOver(const security::Event& gate, const process::Process& parent) {
    TRY(bounded(deadline_, [launcher = launcher_] { return accept(*launcher); }));
    // Ends when the lock is set or the parent exits; a parent that exits without setting it has
    // not committed.
    if (const auto wakeup = gate.Wait(parent, HandoffTimeout); !wakeup || *wakeup != security::Event::Wakeup::Set) {
      return Error("handoff was not acknowledged by the original launcher");
    }
    // Set before the wait for the exit, so that a launcher that hangs or fails while closing is
    // reported by the helper, with the path of the recovery copy.
    committed_ = true;
    return awaitCleanExit(parent);
  }

  const std::shared_ptr<Channel> launcher_;
  const cancel::Context deadline_ = cancel::Context().WithTimeout(HandoffTimeout);
  std::string self_;
  bool committed_ = false;
};

Status runHelper() { return Helper(TRY(openLauncherPipes())).Run(); }

}  // namespace

std::optional<Status> HandleCommand(std::span<const std::string> arguments) {
  // The first argument decides: nullopt leaves the command line to the caller, while the flag with
  // anything after it is an error.
  if (arguments.empty() || arguments.front() != HelperFlag) return std::nullopt;
  if (arguments.size() > 1) return Error("the private launcher update helper takes no arguments");
  return runHelper();
}

}  // namespace velqor::selfupdate
