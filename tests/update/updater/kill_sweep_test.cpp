#include <windows.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "base/path/path.h"
#include "core/fsutil/files.h"
#include "platform/files/files.h"
#include "platform/os/os.h"
#include "platform/process/process.h"
#include "support/file_faults.h"
#include "update/updater/journaled_write.h"
#include "update/updater/sandbox.h"

// A child process runs an operation and ends itself at its first file operation, then at its second, and so on to its
// last. Each time, the next start must find the game folder as it was before the operation, or as after it, and the
// backups must still give back the earlier files. The double sweep then also ends the recovery of each of those
// starts at each of its file operations in turn, and the start after that must come to the same end. So must a start
// after one whose recovery found a file held at one of its file operations, as by the game.
namespace velqor::updater {
namespace {

using namespace support;
using namespace std::chrono_literals;

// The INI write replaces the player's INI, which is then kept as its ".bkp"; there may be an earlier one.
enum class Operation { Install, Update, LoaderInstall, Rollback, INIReplace, INIFirstReplace };
constexpr const char* OperationNames[] = {"Install",  "Update",     "LoaderInstall",
                                          "Rollback", "INIReplace", "INIFirstReplace"};
constexpr Operation AllOperations[] = {Operation::Install,  Operation::Update,     Operation::LoaderInstall,
                                       Operation::Rollback, Operation::INIReplace, Operation::INIFirstReplace};

// Each lane of the single sweep takes every Stride-th file operation of the operation.
constexpr int Stride = 4;
constexpr UINT KilledCode = 3;

// The double sweep ends the operation at every DoubleStride-th of its file operations, and each time its recovery at
// every one of its own. A longer operation has longer recoveries too, so its file operations are dealt out to more
// lanes, and each lane is a test of about the same length.
using Lanes = std::pair<Operation, int>[std::size(AllOperations)];
constexpr int DoubleStride = 9;
constexpr Lanes DoubleLanes = {{Operation::Install, 4},  {Operation::Update, 8},     {Operation::LoaderInstall, 2},
                               {Operation::Rollback, 7}, {Operation::INIReplace, 1}, {Operation::INIFirstReplace, 1}};

// The sweep of held files refuses each file operation of the first recovery, which takes no child process for each.
constexpr int HeldStride = 9;
constexpr Lanes HeldLanes = {{Operation::Install, 2},  {Operation::Update, 4},     {Operation::LoaderInstall, 1},
                             {Operation::Rollback, 4}, {Operation::INIReplace, 1}, {Operation::INIFirstReplace, 1}};

int lanesOf(const Lanes& lanes, Operation operation) {
  return std::ranges::find(lanes, operation, &std::pair<Operation, int>::first)->second;
}

// What a child process is to end: the variable that gives it the file operation, and the test that reads it.
struct Victim {
  const char* Variable;
  const char* Test;
};
constexpr Victim TheOperation{"VELQOR_KILL_OPERATION_AT", "KillSweepChild.EndsTheOperation"};
constexpr Victim TheRecovery{"VELQOR_KILL_RECOVERY_AT", "KillSweepChild.EndsTheRecovery"};

// Every file and folder below a folder, folders with a trailing "/".
Tree readAll(const std::string& dir) {
  Tree tree = ReadTree(dir);
  std::vector<std::string> pending{""};
  while (!pending.empty()) {
    const std::string relative = pending.back();
    pending.pop_back();
    for (const files::DirEntry& entry :
         files::ReadDir(path::Join(dir, relative)).value_or(std::vector<files::DirEntry>{})) {
      if (!entry.IsDir()) continue;
      const std::string folder = relative + entry.Name + "/";
      tree[folder] = "";
      pending.push_back(folder);
    }
  }
  return tree;
}

Tree filesOf(Tree tree) {
  std::erase_if(tree, [](const auto& entry) { return entry.first.ends_with('/'); });
  return tree;
}

void restoreAll(const std::string& dir, const Tree& wanted) {
  // The folder itself stays, as a game folder does, since a journal knows its folder by its identity.
  Must(files::MkdirAll(dir));
  for (const files::DirEntry& entry : Must(files::ReadDir(dir))) Must(files::RemoveAll(path::Join(dir, entry.Name)));
  for (const auto& [name, bytes] : wanted) {
    if (name.ends_with('/')) {
      Must(files::MkdirAll(path::Join(dir, name)));
    } else {
      WriteFile(path::Join(dir, name), bytes);
    }
  }
}

// The names that an operation gives its partial downloads, work folders and half-made copies.
bool isWorkName(std::string_view name) {
  return name.contains(".tmp-") || name.contains(".part") || name.starts_with("staging-") ||
         name.starts_with("loader-staging-") || name.starts_with("rollback-safety-");
}

// The entries of a tree whose own names say that they are work.
std::vector<std::string> workPaths(const Tree& tree) {
  std::vector<std::string> found;
  for (const auto& [name, bytes] : tree) {
    std::string_view entry = name;
    if (entry.ends_with('/')) entry.remove_suffix(1);
    if (isWorkName(path::Base(entry))) found.push_back(name);
  }
  return found;
}

// The installed-patch index without what differs from run to run.
std::string stableIndex(std::string index) {
  for (const std::string_view member : {"\"installed_at\"", "\"backup_id\""}) {
    for (size_t start = index.find(member); start != std::string::npos; start = index.find(member, start)) {
      index.erase(start, index.find('\n', start) - start);
    }
  }
  return index;
}

template <class T>
Status outcome(const Result<T>& result) {
  if (!result) return result.error();
  return {};
}

// Each file and folder of the game folder and of the data folder.
struct Snapshot {
  Tree Game;
  Tree Data;
};

// Between them, these replace, add, remove and rename files, make folders, and keep and add an INI file.
class Operations : public Sandbox {
 protected:
  InstallRequest first() const {
    return offer("fog", "1.0", {{"velqor/old.qvp", moduleBytes("fog", "1.0")}, {"sky.dat", "grey"}, {"fog.ini", "1"}});
  }

  InstallRequest second() const {
    InstallRequest request =
        offerModule("fog", "2.0", {{"sky.dat", "white"}, {"fog.ini", "2"}, {"new/deep/a.dat", "a"}});
    request.WasEnabled = false;
    return request;
  }

  LoaderInstallRequest loader() const {
    LoaderInstallRequest request = offerLoader("2.0");
    request.LoaderDLL = "winmm.dll";
    request.PreviousDLL = "version.dll";
    return request;
  }

  void setUp(Operation operation) {
    writeGame({{"sky.dat", "original"}, {"version.dll", "old loader"}, {"velqor.version", "1.0"}});
    if (operation == Operation::INIReplace) writeGame({{"fog.ini.bkp", "an earlier copy"}});
    if (operation == Operation::INIReplace || operation == Operation::INIFirstReplace) {
      writeGame({{"fog.ini", "the player's"}});
      return;
    }
    if (operation == Operation::Install || operation == Operation::LoaderInstall) return;
    Must(install(first()));
    if (operation == Operation::Update) return;
    Must(install(second()));
    renameInGame("velqor/fog.qvp.disabled", "velqor/fog.qvp");
  }

  // The request is made first, so that its package is in place before the operation begins.
  std::function<Status()> action(Operation operation) {
    switch (operation) {
      case Operation::Install: return [this, request = first()] { return outcome(install(request)); };
      case Operation::Update: return [this, request = second()] { return outcome(install(request)); };
      case Operation::LoaderInstall:
        return [this, request = loader()] { return outcome(service_.InstallLoader({}, request)); };
      case Operation::Rollback: return [this] { return outcome(rollBack("fog")); };
      case Operation::INIReplace:
      case Operation::INIFirstReplace: return [this] { return replaceINI(); };
    }
    std::unreachable();
  }

  Status replaceINI() {
    Journal journal = TRY(service_.BeginChange({std::string(INIOperation), "fog.ini", gameDir_}));
    const std::string target = inGame("fog.ini");
    return outcome(ReplaceJournaled(journal, target, TRY(files::Lstat(target)), "[fog]\r\nthick=1\r\n"));
  }

  Status act(Operation operation) { return action(operation)(); }

  Snapshot snapshot() const { return {readAll(gameDir_), readAll(paths_.Root)}; }

  void restore(const Snapshot& snapshot) const {
    restoreAll(gameDir_, snapshot.Game);
    restoreAll(paths_.Root, snapshot.Data);
  }
};

// A recovery must settle what it finds and clear it all away.
void expectSettled(const std::vector<Recovery>& recoveries) {
  for (const Recovery& recovery : recoveries) {
    EXPECT_THAT(recovery.Failures, testing::IsEmpty());
    EXPECT_THAT(recovery.Uncleared, testing::IsEmpty());
  }
}

// Ends the process at its nth file operation, before that is done.
std::function<bool(const FileOperation&)> endAt(int n) {
  return [n](const FileOperation& next) {
    if (next.Number == n) TerminateProcess(GetCurrentProcess(), KilledCode);
    return false;
  };
}

// Runs in the child process alone, on the parent's folders.
class KillSweepChild : public Operations {};

TEST_F(KillSweepChild, EndsTheOperation) {
  const std::string at = os::Getenv(TheOperation.Variable);
  if (at.empty()) GTEST_SKIP() << "only for the kill sweep's child processes";
  const auto run = action(static_cast<Operation>(std::stoi(os::Getenv("VELQOR_KILL_OPERATION"))));
  const FileFaults kill(endAt(std::stoi(at)));
  EXPECT_THAT(run(), Succeeds());
}

TEST_F(KillSweepChild, EndsTheRecovery) {
  const std::string at = os::Getenv(TheRecovery.Variable);
  if (at.empty()) GTEST_SKIP() << "only for the kill sweep's child processes";
  std::vector<Recovery> recoveries;
  {
    const FileFaults kill(endAt(std::stoi(at)));
    recoveries = recover();
  }
  expectSettled(recoveries);
}

class KillSweep : public Operations, public testing::WithParamInterface<std::tuple<Operation, int>> {
 protected:
  struct State {
    Tree Game;
    std::string Index;

    bool operator==(const State&) const = default;
  };

  KillSweep() {
    setUp(operation_);
    before_ = snapshot();
    Must(act(operation_));
    after_ = state();
  }

  State state() const { return stateOf(snapshot()); }

  static State stateOf(const Snapshot& snapshot) {
    const auto index = snapshot.Data.find("cache/installed.json");
    return {snapshot.Game, index == snapshot.Data.end() ? "" : stableIndex(index->second)};
  }

  // Runs a child that ends itself at the nth file operation of its victim; false once that ends before.
  bool killChild(const Victim& victim, int n) const {
    const ScopedEnv root("VELQOR_SANDBOX_ROOT", root_.Path());
    const ScopedEnv operation("VELQOR_KILL_OPERATION", std::to_string(std::to_underlying(operation_)));
    const ScopedEnv at(victim.Variable, std::to_string(n));
    const ScopedEnv shards("GTEST_TOTAL_SHARDS", std::nullopt);
    const ScopedEnv shard("GTEST_SHARD_INDEX", std::nullopt);
    const process::Process child = Must(process::Process::Start(
        {.Path = Must(os::ExecutablePath()), .Arguments = {fmt::format("--gtest_filter={}", victim.Test)}}));
    EXPECT_TRUE(Must(child.Wait(60s)));
    const uint32_t code = Must(child.ExitCode());
    EXPECT_TRUE(code == KilledCode || code == 0) << code;
    return code == KilledCode;
  }

  // What a start must find once it has recovered: the game folder and the index as before or as after, every
  // operation settled, and none of their work left. Returns what it found.
  State expectRecovered(const std::vector<Recovery>& recoveries) const {
    expectSettled(recoveries);
    const Snapshot found = snapshot();
    const State state = stateOf(found);
    const bool undone = state == stateOf(before_);
    EXPECT_TRUE(undone || state == after_);
    expectNoWorkLeft(found);
    if (undone && std::ranges::any_of(recoveries, &Recovery::Undone)) {
      EXPECT_THAT(recoveries.at(0).Message(), testing::StartsWith("The launcher stopped while "));
    }
    return state;
  }

  // The claim goes with its holder's handle, so the journal folder is left empty.
  void expectNoWorkLeft(const Snapshot& found) const {
    EXPECT_THAT(leftovers(), testing::IsEmpty());
    for (const auto& [name, bytes] : found.Data) {
      if (name.starts_with("journal/")) {
        EXPECT_EQ(name, "journal/");
      }
      if (name.starts_with("backups/") && name.ends_with("/backup.json")) {
        EXPECT_NE(Must(parseBackup(bytes)).Status, BackupPending) << name;
      }
    }
    EXPECT_THAT(workPaths(found.Game), testing::IsEmpty());
    EXPECT_THAT(workPaths(found.Data), testing::IsEmpty());
  }

  // The operation can be done again, and a rollback then gives back what there was before.
  void expectBackupsToHold(bool undone) {
    if (undone) {
      EXPECT_THAT(act(operation_), Succeeds());
      EXPECT_TRUE(state() == after_);
    }
    if (operation_ == Operation::Install || operation_ == Operation::Update) {
      EXPECT_THAT(rollBack("fog"), Succeeds());
      EXPECT_EQ(ReadTree(gameDir_), filesOf(before_.Game));
    }
  }

  // Ends the operation at every stride-th of its file operations that falls to this lane, and hands what each kill left
  // to `recover`, which says whether the operation was undone. Gives the number of kills.
  int eachKill(int stride, const Lanes& lanes, const std::function<bool(const Snapshot&)>& recover) {
    int kills = 0;
    const int step = stride * lanesOf(lanes, operation_);
    for (int n = 1 + stride * lane_; !HasFailure(); n += step) {
      restore(before_);
      if (!killChild(TheOperation, n)) break;
      SCOPED_TRACE(fmt::format("killed at file operation {}", n));
      expectBackupsToHold(recover(snapshot()));
      ++kills;
    }
    return kills;
  }

  const Operation operation_ = std::get<0>(GetParam());
  const int lane_ = std::get<1>(GetParam());
  Snapshot before_;
  State after_;
};

TEST_P(KillSweep, FindsTheFolderAsBeforeOrAfter) {
  int kills = 0;
  for (int n = 1 + lane_; !HasFailure(); n += Stride) {
    restore(before_);
    const bool killed = killChild(TheOperation, n);
    SCOPED_TRACE(fmt::format("killed at file operation {}", n));
    expectBackupsToHold(expectRecovered(recover()) == stateOf(before_));
    if (!killed) break;
    ++kills;
  }
  EXPECT_GT(kills, 5);
}

class DoubleKillSweep : public KillSweep {
 protected:
  // Ends the recovery of what the operation left at its first file operation, at its second, and so on until it
  // completes; each time, the next start must come to where a recovery that nobody ended comes. Returns whether that
  // undid the operation.
  bool killEachRecovery(const Snapshot& left) {
    restore(left);
    const State recovered = expectRecovered(recover());
    for (int m = 1; !HasFailure(); ++m) {
      restore(left);
      const bool killed = killChild(TheRecovery, m);
      SCOPED_TRACE(fmt::format("recovery killed at file operation {}", m));
      EXPECT_TRUE(expectRecovered(recover()) == recovered);
      if (!killed) break;
    }
    return recovered == stateOf(before_);
  }
};

TEST_P(DoubleKillSweep, FindsTheFolderAsBeforeOrAfterWhenTheRecoveryDiesToo) {
  EXPECT_GT(eachKill(DoubleStride, DoubleLanes, [this](const Snapshot& left) { return killEachRecovery(left); }), 0);
}

class HeldFileSweep : public KillSweep {
 protected:
  // Refuses the first file operation of the first recovery of what the operation left, then its second, and so on
  // until it completes; each time, the start after it must come to where a recovery that nobody held up comes. Returns
  // whether that undid the operation.
  bool holdEachStep(const Snapshot& left) {
    restore(left);
    const State recovered = expectRecovered(recover());
    for (int k = 1; !HasFailure(); ++k) {
      restore(left);
      int operations = 0;
      {
        const FileFaults held([k](const FileOperation& next) { return next.Number == k; }, Refusal::SharingViolation);
        Ignore(service_.TakeBackChanges());  // a held claim is refused, and that is all
        operations = held.Count();
      }
      SCOPED_TRACE(fmt::format("recovery held at file operation {}", k));
      EXPECT_TRUE(expectRecovered(recover()) == recovered);
      if (operations < k) break;
    }
    return recovered == stateOf(before_);
  }
};

TEST_P(HeldFileSweep, FindsTheFolderAsAfterOneRecoveryWhenTheFirstFindsAFileHeld) {
  EXPECT_GT(eachKill(HeldStride, HeldLanes, [this](const Snapshot& left) { return holdEachStep(left); }), 0);
}

std::string sweepName(const testing::TestParamInfo<std::tuple<Operation, int>>& info) {
  return fmt::format("{}{}", OperationNames[std::to_underlying(std::get<0>(info.param))], std::get<1>(info.param));
}

std::vector<std::tuple<Operation, int>> sweeps(const Lanes& lanes) {
  std::vector<std::tuple<Operation, int>> found;
  for (const auto& [operation, count] : lanes) {
    for (int lane = 0; lane < count; ++lane) found.emplace_back(operation, lane);
  }
  return found;
}

INSTANTIATE_TEST_SUITE_P(, KillSweep, testing::Combine(testing::ValuesIn(AllOperations), testing::Range(0, Stride)),
                         sweepName);
INSTANTIATE_TEST_SUITE_P(, DoubleKillSweep, testing::ValuesIn(sweeps(DoubleLanes)), sweepName);
INSTANTIATE_TEST_SUITE_P(, HeldFileSweep, testing::ValuesIn(sweeps(HeldLanes)), sweepName);

}  // namespace
}  // namespace velqor::updater
