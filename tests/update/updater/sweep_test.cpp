/*
 * Runs an install, an update, a loader install and a rollback again and again, with trouble at a
 * later file operation each time, and checks that the game and the index end up wholly old or
 * wholly new. The fixture prepares an action and takes snapshots of the state before it; each
 * round resets the folders to these, runs the action and compares. Kill looks at the game folder
 * during a run instead of after it.
 */
#include <algorithm>

#include "base/path/path.h"
#include "core/fsutil/files.h"
#include "platform/files/files.h"
#include "support/file_faults.h"
#include "update/updater/sandbox.h"

// Each operation is disturbed at its first file operation, then at its second, and so on to its last.
namespace velqor::updater {
namespace {

using namespace support;

enum class Operation { Install, Update, LoaderInstall, Rollback };
// One file operation fails, or that one and all after it, or the operation is cancelled at that
// point while its files keep working.
enum class Trouble { OneFailure, LastingFailure, Cancellation };

// In the order of Operation, whose values are the indexes.
constexpr const char* OperationNames[] = {"Install", "Update", "LoaderInstall", "Rollback"};

struct State {
  Tree Game;
  std::string Index;

  bool operator==(const State&) const = default;
};

// An install's time and backup id differ from run to run.
State withoutTimes(State state) {
  for (const std::string_view member : {"\"installed_at\"", "\"backup_id\""}) {
    // Cuts from the member to the end of its line, which relies on the index having one member per
    // line. Only the first of each is cut, which is enough for an index with one receipt.
    const size_t start = state.Index.find(member);
    if (start != std::string::npos) state.Index.erase(start, state.Index.find('\n', start) - start);
  }
  return state;
}

// Brings a folder back to these files, touching only what differs.
void resetTree(const std::string& dir, const Tree& wanted) {
  const Tree found = ReadTree(dir);
  for (const auto& [name, bytes] : found) {
    if (!wanted.contains(name)) Must(files::Remove(path::Join(dir, name)));
  }
  for (const auto& [name, bytes] : wanted) {
    if (!found.contains(name) || found.at(name) != bytes) WriteFile(path::Join(dir, name), bytes);
  }
}

void removeFoldersIn(const std::string& dir) {
  for (const files::DirEntry& entry : Must(files::ReadDir(dir))) {
    if (entry.IsDir()) Must(files::RemoveAll(path::Join(dir, entry.Name)));
  }
}

// The members are initialised in the order of their declaration, and that order matters: server_
// exists before prepare fills it, and data_ and old_ are read only after prepare has set up the
// game.
class Sweep : public Sandbox, public testing::WithParamInterface<Operation> {
 protected:
  using Action = std::function<Status(const cancel::Context&)>;

  Sweep() : action_(prepare(GetParam())), data_(ReadTree(paths_.Root)), old_(state()) {}

  Action installing(InstallRequest request) {
    // The action keeps its own copy of the request, because it runs many times after prepare has
    // returned.
    return [=, this](const cancel::Context& context) -> Status {
      TRY(service_.Install(context, request));
      return {};
    };
  }

  // Between them, these replace, add, remove and rename files, make a folder, keep and add an INI file, and drop a file
  // that the update no longer brings.
  Action prepare(Operation operation) {
    writeGame({{"sky.dat", "original"}, {"version.dll", "old loader"}, {"velqor.version", "1.0"}});
    const Tree first{{"velqor/old.qvp", moduleBytes("fog", "1.0")},
                     {"sky.dat", "grey"},
                     {"fog.ini", "first"},
                     {"cloud.dat", "1.0's"}};
    if (operation == Operation::Install) {
      // Comes from a server, so the sweep disturbs the download as well.
      server_.emplace().PublishPatch({"fog", "1.0", first});
      return installing(fetchOffer(*server_, "fog"));
    }
    if (operation == Operation::LoaderInstall) {
      LoaderInstallRequest request = offerLoader("2.0");
      request.LoaderDLL = "winmm.dll";
      request.PreviousDLL = "version.dll";
      return [=, this](const cancel::Context& context) -> Status {
        TRY(service_.InstallLoader(context, request));
        return {};
      };
    }

    Must(install(offer("fog", "1.0", first)));
    InstallRequest update =
        offerModule("fog", "2.0", {{"sky.dat", "white"}, {"fog.ini", "second"}, {"new/a.dat", "a"}});
    // The update puts its module in place as fog.qvp.disabled.
    update.WasEnabled = false;
    if (operation == Operation::Update) return installing(update);

    Must(install(update));
    // Enabled again after the update, so the rollback has to find the module under another name
    // than the install gave it.
    renameInGame("velqor/fog.qvp.disabled", "velqor/fog.qvp");
    return [this](const cancel::Context& context) -> Status {
      TRY(service_.Rollback(context, {gameDir_, patchDir_, "fog"}));
      return {};
    };
  }

  State state() const {
    return {game(), fsutil::Exists(paths_.InstalledIndexFile) ? ReadFile(paths_.InstalledIndexFile) : ""};
  }

  void reset() const {
    // The folders go first, since resetTree then writes back the backups that were there before
    // the action. The other way round, those would be deleted too.
    removeFoldersIn(paths_.DownloadsDir);
    removeFoldersIn(paths_.BackupsDir);
    resetTree(paths_.Root, data_);
    resetTree(gameDir_, old_.Game);
  }

  // None once the operation ends before its nth file operation.
  std::optional<Status> runWithTroubleAt(int n, Trouble trouble) {
    cancel::Source source;
    const FileFaults faults([&](const FileOperation& operation) {
      // Only cancels; the file operation itself goes ahead.
      if (trouble == Trouble::Cancellation && operation.Number == n) source.Cancel();
      if (trouble == Trouble::OneFailure) return operation.Number == n;
      return trouble == Trouble::LastingFailure && operation.Number >= n;
    });
    const Status outcome = action_(source.Get());
    return faults.Count() >= n ? std::optional(outcome) : std::nullopt;
  }

  void expectOldOrNewStateAfter(Trouble trouble);

  void expectLostFilesToBeSaved() const {
    const Tree now = game();
    const Tree saved = ReadTree(paths_.Root);
    for (const auto& [name, bytes] : old_.Game) {
      if (now.contains(name) && now.at(name) == bytes) continue;
      // A copy counts only if its file was not there before the run, so an older backup with the
      // same bytes does not hide a loss.
      const auto isNewCopy = [&](const auto& file) { return file.second == bytes && !data_.contains(file.first); };
      EXPECT_TRUE(std::ranges::any_of(saved, isNewCopy)) << name;
    }
  }

  // A process that is killed leaves the folder as it is at that moment.
  void expectEveryFileOldOrNew(const Tree& updated) const {
    const Tree now = game();
    for (const auto& [name, bytes] : now) {
      const auto has = [&](const Tree& tree) { return tree.contains(name) && tree.at(name) == bytes; };
      // A disabled module may stand under its enabled name for a moment, but only with the new
      // bytes.
      const bool beforeRename = name.ends_with(".qvp") && updated.contains(name + ".disabled");
      EXPECT_TRUE(has(old_.Game) || has(updated) || name.contains(".tmp-") ||
                  (beforeRename && updated.at(name + ".disabled") == bytes))
          << name;
    }
    // A file of the old game may be missing only if the update removes it.
    for (const auto& [name, bytes] : old_.Game) EXPECT_TRUE(now.contains(name) || !updated.contains(name)) << name;
  }

  std::optional<CatalogService> server_;
  const Action action_;
  const Tree data_;
  const State old_;
};

void Sweep::expectOldOrNewStateAfter(Trouble trouble) {
  Must(action_({}));
  const State updated = withoutTimes(state());
  // If the action changed nothing, old and new would be the same and the sweep would prove
  // nothing.
  ASSERT_FALSE(updated.Game == old_.Game);

  int failures = 0;
  for (int n = 1; !HasFailure(); ++n) {
    reset();
    const std::optional<Status> outcome = runWithTroubleAt(n, trouble);
    if (!outcome) break;
    SCOPED_TRACE(fmt::format("file operation {}: {}", n, testing::PrintToString(*outcome)));
    // The operation may get over a failure or finish before it notices the cancellation. Success
    // then has to mean the complete new state.
    if (outcome->has_value()) {
      EXPECT_TRUE(withoutTimes(state()) == updated);
      continue;
    }
    ++failures;
    EXPECT_EQ(outcome->Is(ErrCancelled), trouble == Trouble::Cancellation);
    // When every later file operation fails too, the undo may fail as well. The old files then
    // need not be back in the game, but none of their contents may be lost.
    if (trouble == Trouble::LastingFailure && outcome->Is(ErrUndoFailed)) {
      expectLostFilesToBeSaved();
      continue;
    }
    EXPECT_FALSE(outcome->Is(ErrUndoFailed));
    // The index is compared with its times here, since an undone operation must leave the old one
    // byte for byte.
    EXPECT_TRUE(state() == old_);
    // With a lasting failure the cleanup cannot work either, so leftovers are allowed.
    if (trouble != Trouble::LastingFailure) {
      EXPECT_THAT(leftovers(), testing::IsEmpty());
    }
  }
  // Guards against a sweep that ends early: if no file operation were counted, the loop would stop
  // at n = 1 without having checked anything.
  EXPECT_GT(failures, 20);
}

TEST_P(Sweep, OneFailure) { expectOldOrNewStateAfter(Trouble::OneFailure); }
TEST_P(Sweep, LastingFailure) { expectOldOrNewStateAfter(Trouble::LastingFailure); }
TEST_P(Sweep, Cancellation) { expectOldOrNewStateAfter(Trouble::Cancellation); }

TEST_P(Sweep, Kill) {
  Must(action_({}));
  const Tree updated = game();
  reset();
  // Makes nothing fail. It is called for each file operation, and what it finds in the game folder
  // is what a kill at that moment would leave.
  const FileFaults watch([&](const FileOperation&) {
    expectEveryFileOldOrNew(updated);
    return false;
  });
  EXPECT_THAT(action_({}), Succeeds());
}

INSTANTIATE_TEST_SUITE_P(, Sweep,
                         testing::Values(Operation::Install, Operation::Update, Operation::LoaderInstall,
                                         Operation::Rollback),
                         [](const auto& info) { return OperationNames[std::to_underlying(info.param)]; });

}  // namespace
}  // namespace velqor::updater
