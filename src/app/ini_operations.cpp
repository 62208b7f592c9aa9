// Fetching the INI files that the catalog offers, and putting them into the game folder.

#include <algorithm>
#include <utility>

#include "app/app.h"
#include "app/detection.h"
#include "app/game_process.h"
#include "app/scans.h"
#include "app/tasks.h"
#include "base/io/io.h"
#include "base/text/text.h"
#include "core/fsutil/paths.h"

namespace velqor::app {
namespace {

using INIReader = std::function<Result<std::string>(const cancel::Context&)>;

// The game folder is noted when the INI is asked for, and checkINIWritable compares it later, so a
// text fetched for one installation is not written into another. It is empty while no game is
// found.
CatalogINI iniAt(const State& state, std::string_view relPath) {
  return {.RelPath = std::string(relPath), .GameDir = state.GameFound() ? state.Game.Dir : ""};
}

Result<PendingINI> startReading(Runtime& runtime, State& state, CatalogINI ini, INIReader read) {
  const PendingINI pending;
  TRY(StartQuery(runtime, state, "Loading catalog INI", [pending, ini, read](const cancel::Context& context) {
    const auto text = read(context);
    // A failed read is delivered as well, so whoever holds the pending INI gets an answer either
    // way. If the query cannot start, the caller gets that error instead of a pending INI.
    INIResult result = text ? INIResult(ini) : text.error();
    if (text) result->Catalog = *text;
    return [pending, result](State&) { pending.Deliver(result); };
  }));
  return pending;
}

PendingINI builtInLoaderINI(const game::Spec& game, CatalogINI ini) {
  const std::string_view section = game.ID == manifest::DroskGame ? "dravqor" : "orvikvelqor";
  ini.Catalog = fmt::format("[{}]\r\ndir={}\r\nsignature=warn\r\nasi=0\r\nasi_dirs=\r\ncrash_reporter=0\r\n", section,
                            game.LoaderName);
  ini.BuiltIn = true;
  const PendingINI pending;
  // Delivered before it is returned: the caller handles it like a fetched one, but no task is
  // started.
  pending.Deliver(std::move(ini));
  return pending;
}

Result<PendingINI> loadLoaderINI(Runtime& runtime, State& state, std::string_view relPath) {
  const std::string_view name = LoaderININame(state.Config);
  if (!text::EqualFold(relPath, name)) return Errorf("expected loader INI {}", name);

  const manifest::LoaderUpdate* release = OfferedLoader(state.Context());
  const auto isINI = [&](const manifest::File& file) { return text::EqualFold(file.Path, name); };
  // The built-in text serves when no loader is offered, and also when the offered one lists no
  // such INI.
  if (!release || std::ranges::none_of(release->Files, isINI)) {
    return builtInLoaderINI(game::SpecFor(state.Config.ActiveGame()), iniAt(state, name));
  }
  return startReading(runtime, state, iniAt(state, name),
                      [&runtime, catalog = state.Catalog, release, name](const cancel::Context& context) {
                        return runtime.Updater.ReadLoaderCatalogINI(context, *release, catalog.Source, name,
                                                                    TaskProgress(runtime));
                      });
}

Result<PendingINI> loadPatchINI(Runtime& runtime, State& state, std::string_view id, const std::string& relPath) {
  // An unknown patch fails here, before a task starts. Unlike the loader's INI, a patch's has no
  // built-in text to fall back on.
  const manifest::Patch* entry = TRY(state.CatalogEntry(id));
  return startReading(runtime, state, iniAt(state, relPath),
                      [&runtime, catalog = state.Catalog, entry, relPath](const cancel::Context& context) {
                        return runtime.Updater.ReadCatalogINI(context, *entry, catalog.Source, relPath,
                                                              TaskProgress(runtime));
                      });
}

// The loader's INI says where the patch folder is.
void followLoaderINI(Runtime& runtime, State& state) {
  // Copied first, because DetectGame replaces the game. Only another folder makes the installed
  // patches and rows stale; a difference in case alone does not count. The scan starts in both
  // cases.
  const std::string previousPatchDir = state.Game.PatchDir;
  DetectGame(runtime, state);
  if (!text::EqualFold(state.Game.PatchDir, previousPatchDir)) {
    ForgetInstalled(state);
    RebuildRows(runtime, state);
  }
  state.Bump();
  StartScan(runtime, state);
}

Status checkINIWritable(const State& state, const CatalogINI& ini) {
  if (state.Task.Active) return ErrTaskRunning;
  if (!state.GameFound() || ini.GameDir != state.Game.Dir) {
    return Errorf("game installation is not configured or has changed");
  }
  if (state.GameRunning) return patches::ErrPatchesLocked;
  // GameRunning may be as old as the monitor's last look, so the process is looked for once more.
  // RequireGameStopped would not do here: it may take the state's write lock, while the caller
  // still holds the state for reading.
  return patches::CheckGameStopped(ProbeFor(state.Game));
}

}  // namespace

Result<PendingINI> App::LoadCatalogINI(std::string_view id, std::string_view path) {
  const std::string relPath = TRY(fsutil::CleanRelativePath(path));
  const auto state = runtime_->State.Write();
  if (text::EqualFold(id, LoaderID)) return loadLoaderINI(*runtime_, *state, relPath);
  return loadPatchINI(*runtime_, *state, id, relPath);
}

Result<std::string> App::ReadInstalledINI(std::string_view path) const {
  // The state is held only for this statement, so the file is read without its lock. No game
  // folder is answered like a missing file.
  const CatalogINI ini = iniAt(*runtime_->State.Read(), path);
  if (ini.GameDir.empty()) return io::ErrNotExist;
  return ini.ReadInstalled();
}

Result<std::string> App::InstallCatalogINI(const CatalogINI& ini, bool replace) {
  const std::lock_guard operation(runtime_->Operation);
  const std::string logName = "write " + ini.RelPath;
  // The checks come before the claim, so a refused write leaves the game folder's claim alone. The
  // state's read lock ends with this statement, before ClaimForChange works on the runtime and
  // before the write lock is taken below.
  TRY(NoteRefusal(*runtime_->Log, logName, checkINIWritable(*runtime_->State.Read(), ini)));
  const auto claimed = TRY(NoteRefusal(*runtime_->Log, logName, ClaimForChange(*runtime_, ini.GameDir)));
  const auto state = runtime_->State.Write();
  // The dialog tells what became of the file, and the message line what taking the claim put back.
  claimed.Told.Say(*state, MessageKind::Info, "");

  const updater::JournalHeader change{std::string(updater::INIOperation), ini.RelPath, ini.GameDir};
  // The journal is begun before Install touches the game folder, and under the claim taken above.
  // If it cannot be begun, nothing is written.
  updater::Journal journal = TRY(runtime_->Updater.BeginChange(change, claimed.Claim));
  auto copy = ini.Install(replace, journal);
  if (!copy) {
    NoteFailedUndo(*runtime_, *state, change, copy.error());
    return copy.error();
  }
  // Only the loader's INI can move the patch folder, so after a patch's INI the game is not
  // detected again. The write lock is still held, which is why the state is passed on.
  if (text::EqualFold(ini.RelPath, LoaderININame(state->Config))) followLoaderINI(*runtime_, *state);
  return *std::move(copy);
}

}  // namespace velqor::app
