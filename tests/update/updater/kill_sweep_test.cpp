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
#include "update/updater/sandbox.h"

// A child process runs an operation and ends itself at its first file operation, then at its second, and so on to its
// last. Each time, the next start must find the game folder as it was before the operation, or as after it, and the
// backups must still give back the earlier files.
namespace velqor::updater {
namespace {

using namespace support;
using namespace std::chrono_literals;

enum class Operation { Install, Update, LoaderInstall, Rollback };
constexpr const char* OperationNames[] = {"Install", "Update", "LoaderInstall", "Rollback"};

// Each process of the sweep takes every Stride-th file operation.
constexpr int Stride = 4;
constexpr UINT KilledCode = 3;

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
  Must(files::RemoveAll(dir));
  Must(files::MkdirAll(dir));
  for (const auto& [name, bytes] : wanted) {
    if (name.ends_with('/')) {
      Must(files::MkdirAll(path::Join(dir, name)));
    } else {
      WriteFile(path::Join(dir, name), bytes);
    }
  }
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
    }
    std::unreachable();
  }

  Status act(Operation operation) { return action(operation)(); }
};

// Runs in the child process alone, on the parent's folders.
class KillSweepChild : public Operations {};

TEST_F(KillSweepChild, EndsItselfAtTheGivenFileOperation) {
  const std::string at = os::Getenv("VELQOR_KILL_AT");
  if (at.empty()) GTEST_SKIP() << "only for the kill sweep's child processes";
  const auto operation = static_cast<Operation>(std::stoi(os::Getenv("VELQOR_KILL_OPERATION")));
  const int n = std::stoi(at);
  const auto run = action(operation);
  const FileFaults kill([n](const FileOperation& next) {
    if (next.Number == n) TerminateProcess(GetCurrentProcess(), KilledCode);
    return false;
  });
  EXPECT_THAT(run(), Succeeds());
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
    before_ = {readAll(gameDir_), readAll(paths_.Root)};
    Must(act(operation_));
    after_ = state();
  }

  State state() const {
    const std::string index = fsutil::Exists(paths_.InstalledIndexFile) ? ReadFile(paths_.InstalledIndexFile) : "";
    return {readAll(gameDir_), stableIndex(index)};
  }

  State earlier() const {
    const auto index = before_.Data.find("cache/installed.json");
    return {before_.Game, index == before_.Data.end() ? "" : stableIndex(index->second)};
  }

  void reset() const {
    restoreAll(gameDir_, before_.Game);
    restoreAll(paths_.Root, before_.Data);
  }

  // False once the operation ends before its nth file operation.
  bool killChildAt(int n) const {
    const ScopedEnv root("VELQOR_SANDBOX_ROOT", root_.Path());
    const ScopedEnv operation("VELQOR_KILL_OPERATION", std::to_string(std::to_underlying(operation_)));
    const ScopedEnv at("VELQOR_KILL_AT", std::to_string(n));
    const ScopedEnv shards("GTEST_TOTAL_SHARDS", std::nullopt);
    const ScopedEnv shard("GTEST_SHARD_INDEX", std::nullopt);
    const process::Process child = Must(process::Process::Start(
        {.Path = Must(os::ExecutablePath()), .Arguments = {"--gtest_filter=KillSweepChild.*"}}));
    EXPECT_TRUE(Must(child.Wait(60s)));
    const uint32_t code = Must(child.ExitCode());
    EXPECT_TRUE(code == KilledCode || code == 0) << code;
    return code == KilledCode;
  }

  void expectNoWorkLeft() const {
    EXPECT_THAT(leftovers(), testing::IsEmpty());
    if (fsutil::IsDir(paths_.JournalDir)) {
      EXPECT_THAT(ReadTree(paths_.JournalDir), testing::IsEmpty());
    }
    for (const auto& [name, bytes] : ReadTree(paths_.BackupsDir)) {
      if (name.ends_with("backup.json")) {
        EXPECT_NE(Must(parseBackup(bytes)).Status, BackupPending) << name;
      }
    }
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

  const Operation operation_ = std::get<0>(GetParam());
  const int offset_ = std::get<1>(GetParam());
  struct {
    Tree Game;
    Tree Data;
  } before_;
  State after_;
};

TEST_P(KillSweep, FindsTheFolderAsBeforeOrAfter) {
  int kills = 0;
  for (int n = 1 + offset_; !HasFailure(); n += Stride) {
    reset();
    const bool killed = killChildAt(n);
    SCOPED_TRACE(fmt::format("killed at file operation {}", n));
    const std::vector<Recovery> recoveries = service_.Recover();
    for (const Recovery& recovery : recoveries) EXPECT_THAT(recovery.Failures, testing::IsEmpty());

    const State found = state();
    const bool undone = found == earlier();
    EXPECT_TRUE(undone || found == after_);
    expectNoWorkLeft();
    if (undone && std::ranges::any_of(recoveries, &Recovery::Undone)) {
      EXPECT_THAT(recoveries.at(0).Message(), testing::StartsWith("The launcher stopped while "));
    }
    expectBackupsToHold(undone);
    if (!killed) break;
    ++kills;
  }
  EXPECT_GT(kills, 5);
}

INSTANTIATE_TEST_SUITE_P(, KillSweep,
                         testing::Combine(testing::Values(Operation::Install, Operation::Update,
                                                          Operation::LoaderInstall, Operation::Rollback),
                                          testing::Range(0, Stride)),
                         [](const auto& info) {
                           return fmt::format("{}{}", OperationNames[std::to_underlying(std::get<0>(info.param))],
                                              std::get<1>(info.param));
                         });

}  // namespace
}  // namespace velqor::updater
