#include "app/state.h"

#include <algorithm>
#include <utility>

#include "base/path/path.h"
#include "base/text/text.h"

namespace velqor::app {

Status State::CheckGameDirSettled() const {
  const auto same = [this](const std::string& dir) { return text::EqualFold(path::Clean(dir), path::Clean(Game.Dir)); };
  return std::ranges::any_of(UnsettledGameDirs, same) ? ErrGameDirUnsettled : Status{};
}

Result<const manifest::Patch*> State::CatalogEntry(std::string_view id) const {
  if (!Catalog.Manifest) return ErrNoCatalog;
  const PatchView* row = FindRow(*Rows, id);
  if (!row || row->CatalogID.empty()) return ErrNotInChannel;
  const manifest::Patch* entry = Catalog.Manifest->Find(row->CatalogID);
  if (!entry) return Errorf("patch is not present in the update catalog");
  return entry;
}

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
