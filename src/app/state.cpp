#include "app/state.h"

#include <algorithm>
#include <utility>

#include "base/path/path.h"
#include "base/text/text.h"
#include "update/updater/recovery.h"

namespace velqor::app {

namespace {

CutShortChanges cutShortHere(const std::vector<State::HeldChange>& waiting) {
  CutShortChanges cut;
  for (const State::HeldChange& held : waiting) {
    const WaitingChange& change = held.Shown;
    if (!change.Here) continue;
    using enum WaitingChange::Kind;
    if (change.Operation == LoaderInstall) cut.Loader = true;
    if (change.Operation == Install || change.Operation == Rollback) {
      cut.PatchIDs.insert(text::Lower(manifest::CanonicalPatchID(change.Subject)));
    }
  }
  return cut;
}

}  // namespace

void State::SetGame(game::Info game) {
  Game = std::move(game);
  std::vector<HeldChange> waiting = Waiting;
  SetWaiting(std::move(waiting));
}

bool State::SetWaiting(std::vector<HeldChange> waiting) {
  const updater::GameFolderKey here(Game.Dir);
  for (HeldChange& held : waiting) held.Shown.Here = updater::Concerns(held.Change, here);
  const auto shown = [](const HeldChange& change) -> const WaitingChange& { return change.Shown; };
  if (!std::ranges::equal(waiting, Waiting, {}, shown, shown)) Bump();
  Waiting = std::move(waiting);
  CutShortChanges cut = cutShortHere(Waiting);
  const bool changed = cut != CutShort;
  CutShort = std::move(cut);
  return changed;
}

Status State::CheckNoChangeWaits() const {
  const bool waits = std::ranges::any_of(Waiting, [](const HeldChange& held) { return held.Shown.Here; });
  return waits ? ErrChangeWaits : Status{};
}

Result<const manifest::Patch*> State::CatalogEntry(std::string_view id) const {
  if (!Catalog.Manifest) return ErrNoCatalog;
  const PatchView* row = FindRow(*Rows, id);
  if (!row || row->CatalogID.empty()) return ErrNotInChannel;
  const manifest::Patch* entry = Catalog.Manifest->Find(row->CatalogID);
  if (!entry) return Errorf("patch is not present in the update catalog");
  return entry;
}

namespace {

std::vector<WaitingChange> waitingChanges(const std::vector<State::HeldChange>& waiting) {
  std::vector<WaitingChange> shown;
  for (const State::HeldChange& held : waiting) shown.push_back(held.Shown);
  return shown;
}

}  // namespace

Snapshot State::Snapshot() const {
  return {.Config = Config,
          .Game = {.Found = GameFound(),
                   .Running = GameRunning,
                   .Dir = Game.Dir,
                   .PatchDir = Game.PatchDir,
                   .ExePath = Game.ExePath,
                   .LoaderVersion = Game.LoaderVersion,
                   .LoaderDLL = Game.LoaderDLL,
                   .RunningError = GameError,
                   .Warnings = Game.Warnings},
          .Loader = BuildLoaderView(Context()),
          .Patches = Rows,
          .CatalogFetched = Catalog.Fetched,
          .CatalogCount = Catalog.Manifest ? Catalog.Manifest->Patches.size() : 0,
          .CheckState = CheckState,
          .CheckMessage = CheckMessage,
          .Launcher = Launcher,
          .RestartPending = RestartPending,
          .Waiting = waitingChanges(Waiting),
          .ChangesRefused = ChangesRefused,
          .Task = Task,
          .Message = Message,
          .MessageKind = MessageKind,
          .Revision = Revision};
}

void State::Say(app::MessageKind kind, std::string message) {
  Message = std::move(message);
  MessageKind = kind;
  MessageWaits = false;
  Bump();
}

void State::Insist(app::MessageKind kind, std::string message) {
  Say(kind, std::move(message));
  MessageWaits = true;
}

void State::Report(app::MessageKind kind, std::string message) {
  if (!MessageWaits) return Say(kind, std::move(message));
  Bump();
}

}  // namespace velqor::app
