// The tasks that change the game folder from the catalog or from a backup. Each is planned from the state, starts only
// while the game is stopped, and leaves the work to the update service.

#include <concepts>
#include <memory>
#include <optional>
#include <utility>

#include "app/app.h"
#include "app/game_process.h"
#include "app/scans.h"
#include "app/tasks.h"
#include "base/path/path.h"
#include "base/text/text.h"
#include "platform/files/files.h"

namespace velqor::app {
namespace {

template <class Request>
struct Plan {
  game::Info Game;
  app::Change Change;
  Request Order;
  std::optional<PatchView> Seen = {};  // the row that the player acted on; none for the loader
};

using InstallPlan = Plan<updater::InstallRequest>;
using RollbackPlan = Plan<updater::RollbackRequest>;
using LoaderPlan = Plan<updater::LoaderInstallRequest>;

Status checkGameChangeable(const State& state) {
  if (state.Task.Active) return ErrTaskRunning;
  if (!state.GameFound()) return ErrGameNotConfigured;
  if (state.GameRunning) return patches::ErrPatchesLocked;
  return {};
}

// Whatever comes of `change`, the rows end up showing the folder as it is, and no older scan overwrites them.
template <class Action>
auto changePatchFiles(Runtime& runtime, Action change) {
  ++runtime.State.Write()->ScanEpoch;
  auto outcome = change();
  RescanNow(runtime);
  return outcome;
}

Result<InstallPlan> planInstall(const State& state, std::string_view id) {
  TRY(checkGameChangeable(state));
  const manifest::Patch* entry = TRY(state.CatalogEntry(id));
  const PatchView* row = FindRow(*state.Rows, id);
  return InstallPlan{state.Game,
                     {.Label = "Installing " + entry->Name,
                      .Cancelled = "Installation cancelled; previous files were restored.",
                      .Failed = "Installation failed",
                      .LogName = "install " + entry->ID,
                      .Journal = {std::string(updater::InstallOperation), entry->ID, state.Game.Dir}},
                     {.Manifest = state.Catalog.Manifest,
                      .Entry = *entry,
                      .GameDir = state.Game.Dir,
                      .PatchDir = state.Game.PatchDir,
                      .Game = state.Game.Game,
                      .LoaderVersion = state.Game.LoaderVersion,
                      .WasEnabled = !row->Installed || row->Enabled,
                      .InstalledModule = row->Installed ? row->RelPath : "",
                      .CatalogSource = state.Catalog.Source},
                     *row};
}

// A change that refused before it changed anything says why in a sentence, which stands alone on the message line, so
// that it is translated whole.
template <class Request>
Conclusion refuse(Runtime& runtime, const Plan<Request>& plan, const Error& refusal) {
  runtime.Log->Warn("{}: {}", plan.Change.LogName, refusal);
  return [message = refusal.Text()](State& state) { state.Say(MessageKind::Error, message); };
}

// Each file that was kept has a line of its own, so that the message line translates it.
std::string describeInstall(const InstallPlan& plan, const updater::InstallResult& installed) {
  std::string message = fmt::format("Installed {} {}.", plan.Order.Entry.ID, installed.Version);
  if (!installed.Warnings.empty()) message += " " + text::Join(installed.Warnings, "; ");
  for (const std::string& kept : installed.Kept) {
    message += fmt::format("\n{} was changed since its install, so the update kept it.", kept);
  }
  return message;
}

Result<Conclusion> carryOut(Runtime& runtime, const cancel::Context& context, const InstallPlan& plan) {
  auto installed = changePatchFiles(runtime, [&] { return runtime.Updater.Install(context, plan.Order); });
  if (installed.Is(updater::ErrPackageForOtherGame)) return refuse(runtime, plan, installed.error());
  return Announce(describeInstall(plan, TRY(std::move(installed))));
}

Result<RollbackPlan> planRollback(const State& state, const std::string& id) {
  TRY(checkGameChangeable(state));
  const PatchView* row = FindRow(*state.Rows, id);
  if (!row || !row->Installed) return ErrNotInstalled;
  if (!row->CanRollback) return Errorf("no rollback backup is available");
  return RollbackPlan{
      state.Game,
      {.Label = "Rolling back " + row->Name,
       .Cancelled = "Rollback cancelled.",
       .Failed = "Rollback failed",
       .LogName = "rollback " + id,
       .Journal = {std::string(updater::RollbackOperation), id, state.Game.Dir}},
      {.GameDir = state.Game.Dir, .PatchDir = state.Game.PatchDir, .PatchID = id, .Game = state.Game.Game},
      *row};
}

// Each file that was kept has a line of its own, so that the message line translates it.
std::string describeRollback(const RollbackPlan& plan, const updater::RollbackResult& restored) {
  const std::string& id = plan.Order.PatchID;
  std::string message = restored.PreviousVersion.empty()
                            ? fmt::format("Rolled back {}.", id)
                            : fmt::format("Rolled back {} to {}.", id, restored.PreviousVersion);
  for (const std::string& kept : restored.Kept) {
    message += fmt::format("\n{} was changed since its install, so the rollback kept it.", kept);
  }
  return message;
}

Result<Conclusion> carryOut(Runtime& runtime, const cancel::Context& context, const RollbackPlan& plan) {
  auto restored = changePatchFiles(runtime, [&] { return runtime.Updater.Rollback(context, plan.Order); });
  if (restored.Is(updater::ErrBackupUnusable)) return refuse(runtime, plan, restored.error());
  return Announce(describeRollback(plan, TRY(std::move(restored))));
}

Result<LoaderPlan> planLoaderInstall(const State& state) {
  TRY(checkGameChangeable(state));
  if (!state.Catalog.Manifest) return ErrNoCatalog;
  const manifest::LoaderUpdate* release = OfferedLoader(state.Context());
  if (!release) return Errorf("loader is not present in the update catalog");
  return LoaderPlan{state.Game,
                    {.Label = "Installing Velqor loader",
                     .Cancelled = "Loader installation cancelled.",
                     .Failed = "Loader installation failed",
                     .LogName = "install loader",
                     .Journal = {std::string(updater::LoaderInstallOperation), "", state.Game.Dir}},
                    {.Entry = *release,
                     .GameDir = state.Game.Dir,
                     .PreviousDLL = state.Game.LoaderDLL,
                     .CatalogSource = state.Catalog.Source}};
}

// A DLL of the wanted name that is not our loader belongs to some other tool, and is never replaced.
Result<std::string> chooseLoaderDLL(const game::Info& game, std::string_view wanted) {
  if (!wanted.empty() && !game::SupportedLoaderDLL(wanted)) {
    return Errorf("unsupported loader DLL {}", text::Quote(wanted));
  }
  if (wanted.empty()) wanted = game.LoaderDLL.empty() ? game::LoaderDLLNames.front() : game.LoaderDLL;
  const std::string name(path::Base(wanted));
  if (text::EqualFold(name, game.LoaderDLL)) return name;

  const auto occupant = files::Stat(path::Join(game.Dir, name));
  if (occupant.Is(io::ErrNotExist)) return name;
  TRY(occupant, "check loader DLL {}", text::Quote(name));
  return Errorf("unknown DLL {} was found in the game folder. Rename or move this DLL, then try again.",
                text::Quote(name));
}

// A new name puts the catalog's loader in the place of the game's, which may be newer.
Status checkNotOlder(const game::Info& game, const manifest::LoaderUpdate& release, std::string_view name) {
  if (game.LoaderDLL.empty() || text::EqualFold(name, game.LoaderDLL) || !IsKnownVersion(game.LoaderVersion)) {
    return {};
  }
  const auto order = manifest::Compare(game.LoaderVersion, release.Version);
  if (order && *order > 0) {
    return Errorf("The installed Velqor loader is newer than the catalog's, so its DLL name was not changed.");
  }
  return {};
}

Result<Conclusion> carryOut(Runtime& runtime, const cancel::Context& context, const LoaderPlan& plan) {
  const auto installed = TRY(runtime.Updater.InstallLoader(context, plan.Order));
  const auto game = TRY(game::InspectFor(plan.Game.Game, plan.Game.Dir));
  return [&runtime, installed, game](State& state) {
    state.SetGame(game);
    RebuildRows(runtime, state);  // their loader warnings were about the old loader
    state.Say(MessageKind::Success, fmt::format("Installed Velqor loader {}.", installed.Version));
  };
}

// The claim is taken here, so that another launcher that changes a game folder is refused at once, and handed to the
// task, so that nobody can take it in between. Until then, another launcher may have changed the patch that the player
// saw, so the change is only made to the patch as it still stands. The task lets go of the claim before it ends, so
// that what the player does next is not refused by it.
template <class Request>
Status start(Runtime& runtime, Plan<Request> plan) {
  TRY(RequireGameStopped(runtime, plan.Game));
  Claimed claimed = TRY(ClaimForChange(runtime, plan.Game.Dir));
  plan.Change.Recovered = claimed.Told;
  constexpr ActsOn change = std::same_as<Request, updater::RollbackRequest> ? ActsOn::Backup : ActsOn::Module;
  const Status current = plan.Seen ? CheckRowCurrent(runtime, *plan.Seen, change) : Status{};

  const auto state = runtime.State.Write();
  const auto refuse = [&](const Status& refusal) {
    plan.Change.Recovered.Say(*state, MessageKind::Info, "");
    return refusal;
  };
  if (!current) return refuse(current);
  plan.Order.Claim = std::move(claimed.Claim);
  plan.Order.GameRunning = ProbeFor(plan.Game);
  plan.Order.Progress = TaskProgress(runtime);
  const auto held = std::make_shared<Plan<Request>>(std::move(plan));
  const Status started = StartChange(runtime, *state, held->Change, [&runtime, held](const cancel::Context& context) {
    auto outcome = carryOut(runtime, context, *held);
    held->Order.Claim.reset();
    return outcome;
  });
  if (!started) held->Change.Recovered.Say(*state, MessageKind::Info, "");
  return started;
}

template <class Request>
Status startPlanned(Runtime& runtime, const Result<Plan<Request>>& plan) {
  return plan ? start(runtime, *plan) : plan.error();
}

Result<LoaderPlan> planLoaderInstall(Runtime& runtime, std::string_view dllName) {
  auto plan = TRY(planLoaderInstall(*runtime.State.Read()));
  plan.Order.LoaderDLL = TRY(chooseLoaderDLL(plan.Game, dllName));
  TRY(checkNotOlder(plan.Game, plan.Order.Entry, plan.Order.LoaderDLL));
  return plan;
}

}  // namespace

Status App::InstallPatch(std::string_view id) {
  const std::lock_guard operation(runtime_->Operation);
  const auto plan = planInstall(*runtime_->State.Read(), id);
  return NoteRefusal(*runtime_->Log, fmt::format("install {}", id), startPlanned(*runtime_, plan));
}

Status App::RollbackPatch(std::string_view id) {
  const std::lock_guard operation(runtime_->Operation);
  const std::string canonical = manifest::CanonicalPatchID(id);
  const auto plan = planRollback(*runtime_->State.Read(), canonical);
  return NoteRefusal(*runtime_->Log, "rollback " + canonical, startPlanned(*runtime_, plan));
}

Status App::InstallLoaderAs(std::string_view dllName) {
  const std::lock_guard operation(runtime_->Operation);
  const auto plan = planLoaderInstall(*runtime_, dllName);
  return NoteRefusal(*runtime_->Log, "install loader", startPlanned(*runtime_, plan));
}

}  // namespace velqor::app
