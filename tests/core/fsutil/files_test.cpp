/*
 * Exercises the file helpers on real folders: path containment, atomic writes, copies, moves,
 * temporary items, hashes and operation IDs. Most tests work in a temporary folder of their own
 * and compare the whole tree afterwards, so a leftover temporary file fails them as surely as
 * wrong content. Failures that a disk seldom produces are forced by FileFaults, which makes a
 * chosen file operation fail, or by ImportHook, which replaces a Windows function while the hook
 * object lives.
 */
#include "core/fsutil/files.h"

#include <windows.h>
#undef CopyFile
#undef MoveFile

#include <thread>

#include "core/fsutil/hash.h"
#include "core/fsutil/paths.h"
#include "core/fsutil/temporary.h"
#include "platform/files/files.h"
#include "support/file_faults.h"
#include "support/import_hook.h"
#include "support/matchers.h"
#include "support/temp_dir.h"

namespace velqor::fsutil {
namespace {

using namespace support;
using testing::StartsWith;

class Files : public testing::Test {
 protected:
  Tree tree() const { return ReadTree(dir.Path()); }

  const TempDir dir;
};

// As if each folder were a drive of its own.
BOOL WINAPI moveOnlyWithinFolder(LPCWSTR from, LPCWSTR to, DWORD) {
  const auto folder = [](std::wstring_view path) { return path.substr(0, path.rfind(L'\\')); };
  SetLastError(ERROR_NOT_SAME_DEVICE);
  // For different folders the && stops before MoveFileW, so the error set above is the one the
  // caller sees. For equal folders the real move decides.
  return folder(from) == folder(to) && MoveFileW(from, to);
}

TEST(Paths, TellsInsideFromOutside) {
  // "..data" is an ordinary name that merely begins with two dots, not a step to the parent.
  for (const char* inside : {R"(C:\Game)", R"(c:\GAME\velqor)", R"(C:\Game\..data)"}) {
    EXPECT_THAT(IsWithin(R"(C:\Game)", inside), Gives(true)) << inside;
  }
  // C:\Games shares only its first letters with C:\Game, and the last path resolves to C:\b.
  for (const char* outside : {R"(C:\Games)", R"(C:\)", R"(C:\Game\a\..\..\b)"}) {
    EXPECT_THAT(IsWithin(R"(C:\Game)", outside), Gives(false)) << outside;
  }
  // Between two drives there is no relative path, which is an error and not a plain false.
  EXPECT_FALSE(IsWithin(R"(C:\Game)", R"(D:\Game)").has_value());

  EXPECT_THAT(SafeJoin(R"(C:\Game\)", "a/./b"), Gives(R"(C:\Game\a\b)"));
  // The path would end up inside C:\Game again, but leaving the base is refused even on the way.
  EXPECT_THAT(SafeJoin(R"(C:\Game)", "../Game/a"), FailsWith(R"(unsafe path: path traversal "../Game/a")"));
}

TEST_F(Files, WritesReplaceAndCreationDoesNot) {
  EXPECT_THAT(AtomicCreateFile(dir / "new/folder/a", "first"), Succeeds());
  EXPECT_THAT(AtomicWriteFile(dir / "new/folder/a", "second"), Succeeds());
  // The error must keep its cause, so that callers can tell an existing file from other failures.
  EXPECT_THAT(AtomicCreateFile(dir / "new/folder/a", "third"),
              testing::AllOf(FailsWith(StartsWith("publish ")), FailsAs(io::ErrExist)));
  EXPECT_EQ(tree(), (Tree{{"new/folder/a", "second"}}));
}

TEST_F(Files, OneOfSeveralCreatorsWins) {
  std::atomic<int> winners = 0;
  std::vector<std::jthread> creators;
  // All threads race for the same name; has_value adds 1 for each creation that reports success.
  for (int i = 0; i < 8; ++i) creators.emplace_back([&] { winners += AtomicCreateFile(dir / "a", "key").has_value(); });
  // Destroying the jthreads joins them, so the count is final before it is read.
  creators.clear();
  EXPECT_EQ(winners, 1);
  EXPECT_EQ(tree(), (Tree{{"a", "key"}}));
}

TEST_F(Files, AWriteThatFailsAtAnyStepLeavesTheTargetAndNothingElse) {
  const std::string target = dir / "target";
  const std::string source = dir.Write("source", "new");
  const std::function<Status()> writes[]{[&] { return AtomicWriteFile(target, "new"); },
                                         [&] { return CopyFile(target, source); }};
  for (const auto& write : writes) {
    // The number of operations is not known beforehand, so the loop learns it as it goes. If the
    // highest number seen is 3, steps becomes 4, and the fourth pass runs with no operation
    // failing.
    for (int step = 1, steps = 1; step <= steps; ++step) {
      // Each pass needs the old content back, since a pass that succeeded has replaced it.
      WriteFile(target, "old");
      // The lambda ends the life of the faults before the tree is read, so the check itself cannot
      // be made to fail.
      const Status written = [&] {
        const FileFaults faults([&](const FileOperation& operation) {
          steps = std::max(steps, operation.Number + 1);
          return operation.Number == step;
        });
        return write();
      }();
      // A write may survive a failed step, but then the new content must be complete. What it
      // reports and what the target holds have to agree.
      EXPECT_EQ(tree(), (Tree{{"source", "new"}, {"target", written ? "new" : "old"}})) << "at step " << step;
    }
  }
}

TEST_F(Files, CopiesContentAndWriteProtection) {
  const std::string content(200'000, 'x');
  const std::string source = dir.Write("source", content);
  Must(files::SetReadOnly(source, true));
  EXPECT_THAT(CopyFile(dir.Write("copy", "old"), source), Succeeds());
  EXPECT_EQ(tree(), (Tree{{"copy", content}, {"source", content}}));
  EXPECT_TRUE(Must(files::Stat(dir / "copy")).ReadOnly);

  // The source here is a folder. It must be refused before the target's parent is created, which
  // the next check shows.
  EXPECT_THAT(CopyFile(dir / "new/copy", dir.Path()), FailsWith(testing::EndsWith(": source is not a regular file")));
  EXPECT_FALSE(Exists(dir / "new"));
}

TEST_F(Files, MovesByCopyingWhereARenameCannot) {
  // Without the hook, the move replaces an existing target.
  EXPECT_THAT(MoveFile(dir.Write("c/b", "old"), dir.Write("c/a", "new")), Succeeds());
  // From here on, moving from c to d fails as if between drives, while a rename inside d still
  // works. MoveFile therefore has to copy into d and then remove the source.
  const ImportHook hook("MoveFileExW", moveOnlyWithinFolder);
  // An empty entry in the list is accepted.
  Must(EnsureDirs({"", dir / "d"}));
  EXPECT_THAT(MoveFile(dir / "d/b", dir / "c/b"), Succeeds());
  EXPECT_EQ(tree(), (Tree{{"d/b", "new"}}));
}

TEST_F(Files, TemporaryThingsGoWithTheirOwner) {
  {
    const TempPath staging = Must(TempPath::NewDir(dir / "work", "staging-"));
    WriteFile(staging.Path() + "\\deep\\file", "x");
    // The download is never published, so it has to vanish with its object, just like the staging
    // folder with the file inside it.
    PendingFile download = Must(PendingFile::Create(dir / "work/a.zip", ".part-"));
    EXPECT_THAT(download.Path(), StartsWith(dir / "work/.a.zip.part-"));
    Must(download.Write("half"));
  }
  // The work folder itself stays; only its contents are gone.
  EXPECT_THAT(files::ReadDir(dir / "work"), Gives(testing::IsEmpty()));
}

TEST_F(Files, Hashes) {
  EXPECT_EQ(HashBytes("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  const std::string million = dir.Write("a", std::string(1'000'000, 'a'));
  EXPECT_THAT(HashFile(million), Gives("cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"));
  EXPECT_THAT(HashFile(dir / "missing"), FailsAs(io::ErrNotExist));

  auto file = Must(files::File::Open(million));
  // The last argument limits how much is hashed: two of the million letters, hence the hash of
  // "aa".
  EXPECT_EQ(Must(HashStream(file, {}, 2)).SHA256, HashBytes("aa"));
  // An error from the callback ends the hashing and becomes its result.
  EXPECT_THAT(HashStream(file, [](std::string_view) { return Error("full"); }), FailsWith("full"));
}

// The status is a failure code, so the caller must not use the buffer as random data.
LONG WINAPI failToBeRandom(void*, PUCHAR, ULONG, ULONG) { return STATUS_NO_MEMORY; }

TEST(OperationID, IsRandomOrSaysThatItIsNot) {
  EXPECT_THAT(NewOperationID(), testing::AllOf(testing::SizeIs(16), testing::Ne(NewOperationID())));
  const ImportHook hook("BCryptGenRandom", failToBeRandom);
  // Without random bytes there is still an ID, but a fixed one that is no longer unique.
  EXPECT_EQ(NewOperationID(), "op");
}

}  // namespace
}  // namespace velqor::fsutil
