#include "platform/files/files.h"

#include <windows.h>
// It needs the declarations above.
#include <winternl.h>

#include "platform/win/win.h"
#include "support/import_hook.h"
#include "support/matchers.h"
#include "support/temp_dir.h"

namespace velqor::files {
namespace {

using namespace support;

TEST(Files, WorkOnLongNonASCIIPaths) {
  const TempDir dir;
  const std::string deep = fmt::format("{0}/{0}/{0}/レース", std::string(100, 'x'));
  const std::string first = dir.Write(deep + "/b.txt", "bytes");
  const std::string second = dir / (deep + "/Ä.txt");
  ASSERT_GT(first.size(), 300u);

  const Identity id = Must(Stat(first)).ID;
  Must(Rename(first, second));
  EXPECT_EQ(Must(Lstat(second)).ID, id);
  Must(Must(File::OpenAppend(second)).Write("!"));
  EXPECT_EQ(ReadTree(dir.Path()), (Tree{{deep + "/Ä.txt", "bytes!"}}));

  Must(SetReadOnly(second, true));
  Must(RemoveAll(dir.Path()));
  EXPECT_THAT(Stat(dir.Path()), FailsAs(io::ErrNotExist));
}

TEST(Files, FailuresAreTestableAndChangeNothing) {
  const TempDir dir;
  const std::string a = dir.Write("a", "1");
  const std::string b = dir.Write("b", "2");

  EXPECT_THAT(ReadAll(dir / "no/such"), FailsAs(io::ErrNotExist));
  EXPECT_THAT(ReadDir(dir / "none"), FailsAs(io::ErrNotExist));
  EXPECT_THAT(Remove(dir / "none"), FailsAs(io::ErrNotExist));
  EXPECT_TRUE(File::CreateNew(a).Is(io::ErrExist));
  EXPECT_THAT(RenameNoReplace(a, b), FailsAs(io::ErrExist));
  EXPECT_THAT(ReadDir(a), FailsWith(testing::EndsWith("not a directory")));
  EXPECT_FALSE(MkdirAll(dir / "a/b"));
  EXPECT_FALSE(ReadAll(dir.Path()));
  EXPECT_FALSE(Remove(a + std::string("\0.txt", 5)));
  EXPECT_EQ(ReadTree(dir.Path()), (Tree{{"a", "1"}, {"b", "2"}}));
}

// Without the times, the bytes, nor the size of what it replaced, or of what it was.
TEST(Files, AFolderStampShowsEachChangeOfAnEntry) {
  const TempDir dir;
  const std::string a = dir.Write("a", "one");
  const std::string b = dir.Write("b", "two");
  dir.Write("sub/c", "three");
  const auto before = Must(ReadDirStamps(dir.Path()));
  ASSERT_EQ(before.size(), 3u);
  const auto listed = Must(ReadDir(dir.Path()));
  for (size_t i = 0; i < listed.size(); ++i) {
    EXPECT_EQ(std::tie(before[i].Name, before[i].Type, before[i].Size),
              std::tie(listed[i].Name, listed[i].Type, listed[i].Size));
  }
  EXPECT_NE(before[0].Number, 0u);
  EXPECT_NE(before[0].Number, before[1].Number);
  EXPECT_EQ(Must(ReadDirStamps(dir.Path())), before);
  const StampedEntry folder = Must(Stamp(dir.Path()));

  Sleep(50);  // the file system's clock moves in steps
  const HANDLE file =
      CreateFileW(win::Widen(a).c_str(), GENERIC_WRITE | FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  FILETIME written;
  DWORD count = 0;
  EXPECT_TRUE(GetFileTime(file, nullptr, nullptr, &written) && ::WriteFile(file, "uno", 3, &count, nullptr) &&
              SetFileTime(file, nullptr, nullptr, &written));
  CloseHandle(file);
  const std::wstring copy = win::Widen(b + ".new");
  EXPECT_TRUE(CopyFileW(win::Widen(b).c_str(), copy.c_str(), TRUE) &&
              MoveFileExW(copy.c_str(), win::Widen(b).c_str(), MOVEFILE_REPLACE_EXISTING));

  const auto after = Must(ReadDirStamps(dir.Path()));
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(std::tie(after[0].Number, after[0].Size, after[0].Written),
            std::tie(before[0].Number, before[0].Size, before[0].Written));
  EXPECT_NE(after[0].Changed, before[0].Changed);
  EXPECT_EQ(std::tie(after[1].Size, after[1].Written), std::tie(before[1].Size, before[1].Written));
  EXPECT_NE(after[1].Number, before[1].Number);
  EXPECT_EQ(after[2], before[2]);
  EXPECT_EQ(Must(Stamp(a)), after[0]);
  EXPECT_NE(Must(Stamp(dir.Path())), folder) << "a rename in it moves the folder's times";

  EXPECT_THAT(ReadDirStamps(dir / "none"), FailsAs(io::ErrNotExist));
  EXPECT_THAT(ReadDirStamps(a), FailsWith(testing::EndsWith("not a directory")));
}

std::optional<File> writer;
void WINAPI finishWriting(DWORD) { writer.reset(); }

TEST(Files, ChangesWaitForAWriterButNotForever) {
  const TempDir dir;
  const std::string a = dir.Write("a", "1");
  const std::string b = dir.Write("b", "2");
  writer = Must(File::OpenAppend(a));
  EXPECT_FALSE(Remove(a));

  const ImportHook pause("Sleep", finishWriting);
  EXPECT_THAT(RenameNoReplace(a, dir / "c"), Succeeds());
  writer = Must(File::OpenAppend(b));
  EXPECT_THAT(Rename(dir / "c", b), Succeeds());
  writer = Must(File::OpenAppend(b));
  EXPECT_THAT(Remove(b), Succeeds());
}

TEST(Files, AReaderLetsOthersRenameAndRemove) {
  const TempDir dir;
  const std::string a = dir.Write("a", "1");
  const File reading = Must(File::Open(a));
  const auto source = Must(OpenSource(dir / "a"));
  EXPECT_THAT(Rename(a, dir / "b"), Succeeds());
  EXPECT_THAT(Remove(dir / "b"), Succeeds());
}

TEST(Files, ALockedFileIsOnlyReadByOthersAndGoesWithItsHandle) {
  const TempDir dir;
  const std::string a = dir / "a";
  std::optional<File> locked = Must(File::CreateLocked(a));
  Must(locked->Write("mine"));
  EXPECT_THAT(ReadAll(a), Gives("mine"));
  EXPECT_THAT(File::OpenLocked(a), FailsAs(io::ErrInUse));
  EXPECT_FALSE(File::OpenAppend(a));
  EXPECT_FALSE(Rename(a, dir / "b"));

  locked.reset();
  locked = Must(File::OpenLocked(a));
  EXPECT_THAT(ReadAll(a), FailsAs(io::ErrInUse));
  Must(locked->RemoveWhenClosed());
  EXPECT_TRUE(Stat(a));
  locked.reset();
  EXPECT_THAT(Stat(a), FailsAs(io::ErrNotExist));
}

TEST(Files, AFileThatOthersOnlyReadIsOpenedBesideThem) {
  const TempDir dir;
  const std::string a = dir.Write("a", "1");
  std::optional<File> reader = Must(File::Open(a));
  EXPECT_THAT(File::OpenLocked(a), FailsAs(io::ErrInUse));
  std::optional<File> beside = Must(File::OpenBesideReaders(a));
  EXPECT_FALSE(File::OpenAppend(a)) << "no other writer";
  beside.reset();

  const File writer = Must(File::OpenAppend(a));
  EXPECT_THAT(File::OpenBesideReaders(a), FailsAs(io::ErrInUse));
}

LONG refusalStatus = 0;
HANDLE WINAPI refuseOpen(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE) {
  SetLastError(RtlNtStatusToDosError(refusalStatus));
  return INVALID_HANDLE_VALUE;
}

// Windows answers both as "access denied".
TEST(Files, ANameThatWaitsToGoIsToldFromAFileThatMayNotBeOpened) {
  const TempDir dir;
  const ImportHook refuse("CreateFileW", refuseOpen);
  refusalStatus = static_cast<LONG>(0xC0000056);  // STATUS_DELETE_PENDING
  const auto pending = File::Hold(dir / "a");
  EXPECT_THAT(pending, FailsAs(ErrDeletePending));
  EXPECT_THAT(pending, FailsAs(io::ErrPermission));

  refusalStatus = static_cast<LONG>(0xC0000022);  // STATUS_ACCESS_DENIED
  const auto denied = File::Hold(dir / "a");
  EXPECT_THAT(denied, FailsAs(io::ErrPermission));
  EXPECT_FALSE(denied.Is(ErrDeletePending));
}

TEST(Files, PositionedReadsStayInsideTheFile) {
  const TempDir dir;
  const auto source = Must(OpenSource(dir.Write("a", "0123456789")));
  EXPECT_THAT(source->Bytes(7, 3), Gives("789"));
  EXPECT_THAT(source->Bytes(1, 2), Gives("12"));
  EXPECT_THAT(source->Bytes(8, 3), FailsAs(io::ErrUnexpectedEnd));
  EXPECT_THAT(source->Bytes(2, UINT64_MAX), FailsAs(io::ErrUnexpectedEnd));
}

}  // namespace
}  // namespace velqor::files
