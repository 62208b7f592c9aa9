/*
 * Runs Manager's rename of a module between its enabled and disabled names on real files in a
 * temporary folder. Each test starts from one enabled module, a.qvp, and most read the tree back,
 * so a refused toggle is shown to leave the files alone. Hooks on MoveFileExW simulate a race and
 * missing rights.
 */
#include "core/patches/manager.h"

#include <windows.h>

#include "platform/files/files.h"
#include "support/import_hook.h"
#include "support/matchers.h"
#include "support/temp_dir.h"

namespace velqor::patches {
namespace {

using namespace support;
using testing::AllOf;
using testing::StartsWith;

class Toggle : public testing::Test {
 protected:
  // The third argument is the state the caller believes the file is in; true makes an already
  // disabled name a conflict.
  Status disable(std::string_view name) { return manager.SetEnabledPath(dir / name, false, true, "id"); }

  const TempDir dir;
  const TempDir logs;
  const std::string module = dir.Write("a.qvp", "module");
  // The manager's lambda reads this at each check, so a test can change the answer, or make it an
  // error, after the manager is built. It must be declared before manager, as must the folders.
  Result<bool> running = false;
  Manager manager{dir.Path(), "", "", QvpFormat, [this] { return running; }, logging::New(logs / "log").Log};
};

TEST_F(Toggle, RenamesAndLogsOnlyAChange) {
  Must(manager.SetEnabledPath(module, true, true, "id"));
  EXPECT_EQ(ReadFile(logs / "log"), "");

  Must(disable("a.qvp"));
  EXPECT_EQ(ReadTree(dir.Path()), (Tree{{"a.qvp.disabled", "module"}}));
  EXPECT_THAT(ReadFile(logs / "log"), testing::EndsWith("[INFO] patch id: enabled=false (a.qvp -> a.qvp.disabled)\n"));

  // The path alone is enough here: this manager has no folders and no check for a running game.
  Must(NewManagerForFormat("", "", "", QvpFormat)->SetEnabledPath(dir / "a.qvp.disabled", true, false, "id"));
  EXPECT_EQ(ReadTree(dir.Path()), (Tree{{"a.qvp", "module"}}));
}

TEST_F(Toggle, RefusesWhatIsNotAsTheCallerKnowsIt) {
  // Writing folder.qvp/inner makes a directory with a module's name, and a.qvp.disabled occupies
  // the name that disabling a.qvp needs.
  for (const char* name : {"a.qvp.disabled", "b.qzp", "folder.qvp/inner"}) dir.Write(name, "other");
  const Tree before = ReadTree(dir.Path());
  const std::pair<std::string, std::string> cases[]{
      {"folder.qvp", "folder.qvp is a directory"},
      {"b.qzp", "not a patch file: b.qzp"},
      {"a.qvp.disabled", "on-disk state of a.qvp.disabled changed"},
      {"a.qvp", "a.qvp.disabled already exists"},
  };
  for (const auto& [name, error] : cases) {
    EXPECT_THAT(disable(name),
                AllOf(FailsAs(ErrPatchFilenameConflict), FailsWith("patch filename conflict: " + error)));
  }
  EXPECT_THAT(disable("gone.qvp"), FailsWith(StartsWith("inspect gone.qvp: ")));
  EXPECT_EQ(ReadTree(dir.Path()), before);
}

TEST_F(Toggle, NeedsTheGameStopped) {
  running = true;
  EXPECT_THAT(disable("a.qvp"), FailsAs(ErrPatchesLocked));
  // A check that fails blocks the rename too, but reports its own cause instead of
  // ErrPatchesLocked.
  running = Error("no snapshot");
  EXPECT_THAT(disable("a.qvp"), FailsWith("check running game: no snapshot"));
  EXPECT_EQ(ReadTree(dir.Path()), (Tree{{"a.qvp", "module"}}));
}

BOOL WINAPI takeTheNameFirst(LPCWSTR from, LPCWSTR to, DWORD flags) {
  // CREATE_NEW puts an empty file at the target just before the move. The flags then pass on
  // unchanged, so a request to replace would overwrite that file and show up in the tree.
  CloseHandle(CreateFileW(to, GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
  return MoveFileWithProgressW(from, to, nullptr, nullptr, flags);
}

TEST_F(Toggle, KeepsAFileThatAppearsJustBeforeTheRename) {
  const ImportHook hook("MoveFileExW", takeTheNameFirst);
  EXPECT_THAT(disable("a.qvp"), FailsWith("patch filename conflict: a.qvp.disabled already exists"));
  EXPECT_EQ(ReadTree(dir.Path()), (Tree{{"a.qvp", "module"}, {"a.qvp.disabled", ""}}));
}

BOOL WINAPI denyAccess(LPCWSTR, LPCWSTR, DWORD) {
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

TEST_F(Toggle, TellsMissingRightsFromOtherFailures) {
  // The open handle makes the real rename fail, which is reported as a plain rename error. It
  // stays open below, but there the hook answers first with ERROR_ACCESS_DENIED.
  const auto inUse = Must(files::File::OpenAppend(module));
  EXPECT_THAT(disable("a.qvp"), FailsWith(StartsWith("rename a.qvp: ")));
  const ImportHook hook("MoveFileExW", denyAccess);
  EXPECT_THAT(disable("a.qvp"),
              AllOf(FailsAs(ErrPermissionDenied), FailsWith(StartsWith("permission denied: rename"))));
}

}  // namespace
}  // namespace velqor::patches
