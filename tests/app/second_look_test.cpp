#include <windows.h>

#include <tlhelp32.h>

#include <functional>
#include <set>
#include <string_view>

#include "app/scans.h"
#include "platform/win/win.h"
#include "support/app/app_fixture.h"
#include "support/import_hook.h"
#include "support/matchers.h"

// Once a change holds the claim, it looks at the folders again, since another launcher may have changed them after the
// list was shown. Only what it finds changed costs it a scan, on the window's thread.
namespace velqor::app {
namespace {

using namespace support;
using namespace testing;

// Watches the listings of the patch folder, which only a scan makes: counts those of this thread, and holds those of
// others until it lets go.
class ScanWatch {
 public:
  explicit ScanWatch(bool holdOthers = false) : held_(holdOthers) { current = this; }
  ~ScanWatch() { LetGo(); }

  int Scans() const { return scans_; }
  void LetGo() { SetEvent(released_); }

 private:
  static HANDLE WINAPI find(LPCWSTR pattern, FINDEX_INFO_LEVELS level, LPVOID found, FINDEX_SEARCH_OPS search,
                            LPVOID filter, DWORD flags) {
    if (std::wstring_view(pattern).ends_with(L"\\velqor\\*")) {
      if (GetCurrentThreadId() == current->thread_) ++current->scans_;
      if (GetCurrentThreadId() != current->thread_ && current->held_) WaitForSingleObject(current->released_, 60'000);
    }
    return current->hook_.Original()(pattern, level, found, search, filter, flags);
  }

  static inline ScanWatch* current;
  const DWORD thread_ = GetCurrentThreadId();
  const bool held_;
  const HANDLE released_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  int scans_ = 0;
  ImportHook<decltype(find)> hook_{"FindFirstFileExW", find};
};

// Writes the file again in place, or puts a new file in its place, and gives it back its last write time.
void rewriteKeepingTime(const std::string& path, std::string_view bytes, bool inPlace) {
  const std::wstring target = win::Widen(path);
  const std::wstring written = inPlace ? target : target + L".new";
  FILETIME time;
  const HANDLE original =
      CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_TRUE(GetFileTime(original, nullptr, nullptr, &time));
  CloseHandle(original);
  const HANDLE file = CreateFileW(written.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
  DWORD count = 0;
  ASSERT_TRUE(::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr) &&
              SetFileTime(file, nullptr, nullptr, &time));
  CloseHandle(file);
  if (!inPlace) {
    ASSERT_TRUE(MoveFileExW(written.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING));
  }
}

std::string indexGiving(std::string_view version) {
  return fmt::format(R"({{"schema_version": 1, "patches": {{"fog": {{"id": "fog", "version": "{}",
                         "primary_file": "velqor/fog.qvp", "enabled": true, "installed_at": "2025-01-01T00:00:00Z"}}}}}})",
                     version);
}

// Each way that the patch can change behind the list is seen, whatever it keeps as it was; what did not change costs
// no scan, not even after this window's own toggles.
TEST(SecondLook, ScansOnlyOnceTheFolderHasChangedBehindTheList) {
  const std::string replacement = MakeModule({.ID = "fog", .Version = "1.1"});
  const struct {
    std::string_view Name;
    std::function<void(const AppFixture&, const std::string& module)> Change;
  } changes[] = {
      {"another window renames it",
       [](const AppFixture& fixture, const std::string&) {
         ASSERT_FALSE(Must(fixture.OpenAnother()->TogglePatch("fog", false, false)));
       }},
      {"a file of the same size and time takes its place",
       [&](const AppFixture&, const std::string& module) { rewriteKeepingTime(module, replacement, false); }},
      {"it is written again in place with the same size and time",
       [&](const AppFixture&, const std::string& module) { rewriteKeepingTime(module, replacement, true); }},
      {"the index gives it another version",
       [](const AppFixture& fixture, const std::string&) {
         WriteFile(fixture.Paths().InstalledIndexFile, indexGiving("3.1"));
       }},
  };
  for (const auto& [name, change] : changes) {
    AppFixture fixture;
    const std::string module = fixture.Game().AddModule({.ID = "fog", .Version = ""});
    ASSERT_EQ(ReadFile(module).size(), replacement.size());
    fixture.Game().AddModule({"rain"});
    WriteFile(fixture.Paths().InstalledIndexFile, indexGiving("3.0"));
    App& app = fixture.Open();
    const PatchView shown = fixture.Row("fog");
    ASSERT_EQ(shown.Version, "3.0");

    const ScanWatch watch;
    for (const bool enable : {false, true, false}) ASSERT_THAT(app.TogglePatch("rain", enable, false), Succeeds());
    EXPECT_EQ(watch.Scans(), 0) << name;
    change(fixture, module);
    const int scans = watch.Scans();
    EXPECT_THAT(app.TogglePatch("fog", false, false), FailsAs(ErrPatchListOutdated)) << name;
    EXPECT_EQ(watch.Scans(), scans + 1) << name;
    const PatchView now = fixture.Row("fog");
    EXPECT_NE(std::tie(now.Enabled, now.Version), std::tie(shown.Enabled, shown.Version)) << name;
  }
}

// A copy over a module that keeps its number, size and write time differs only in the time of its change, which this
// window's own rename has moved too.
TEST(SecondLook, SeesACopyInPlaceOverAModuleThatItRenamedItself) {
  AppFixture fixture;
  const std::string module = fixture.Game().AddModule({"fog"});
  const std::string replacement = MakeModule({"fog", "1.1"});
  ASSERT_EQ(ReadFile(module).size(), replacement.size());
  App& app = fixture.Open();
  ASSERT_FALSE(Must(app.TogglePatch("fog", false, false)));

  const std::string disabled = patches::OppositePatchPath(module);
  const files::StampedEntry renamed = Must(files::Stamp(disabled));
  Sleep(50);  // the file system's clock moves in steps
  rewriteKeepingTime(disabled, replacement, true);
  const files::StampedEntry copied = Must(files::Stamp(disabled));
  ASSERT_EQ(std::tie(copied.Number, copied.Size, copied.Written),
            std::tie(renamed.Number, renamed.Size, renamed.Written));
  ASSERT_NE(copied.Changed, renamed.Changed) << "else nothing could tell the copy";

  EXPECT_THAT(app.TogglePatch("fog", true, false), FailsAs(ErrPatchListOutdated));
  EXPECT_EQ(fixture.Row("fog").Version, "1.1");
}

// Keeps the watches that run when it is made from hearing what Windows tells them, until it lets go. Those of windows
// that open later hear as ever.
class DeafWatch {
 public:
  DeafWatch() {
    current = this;
    const HANDLE threads = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 thread{.dwSize = sizeof(THREADENTRY32)};
    for (BOOL more = Thread32First(threads, &thread); more; more = Thread32Next(threads, &thread)) {
      if (thread.th32OwnerProcessID == GetCurrentProcessId()) deaf_.insert(thread.th32ThreadID);
    }
    CloseHandle(threads);
  }
  ~DeafWatch() { SetEvent(released_); }

 private:
  static BOOL WINAPI result(HANDLE file, LPOVERLAPPED overlapped, LPDWORD size, BOOL wait) {
    if (current->deaf_.contains(GetCurrentThreadId())) WaitForSingleObject(current->released_, 60'000);
    return current->hook_.Original()(file, overlapped, size, wait);
  }

  static inline DeafWatch* current;
  std::set<DWORD> deaf_;
  const HANDLE released_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ImportHook<decltype(result)> hook_{"GetOverlappedResult", result};
};

// Another launcher may let go of the claim before the watch has heard of its change, so the module that the change acts
// on is looked at itself.
TEST(SecondLook, SeesTheModuleThatItActsOnAsItIsWhenTheWatchHearsLate) {
  AppFixture fixture;
  fixture.Game().AddModule({"fog"});
  App& app = fixture.Open();
  fixture.Rescan();
  {
    const DeafWatch deaf;
    ASSERT_FALSE(Must(fixture.OpenAnother()->TogglePatch("fog", false, false)));
    EXPECT_THAT(app.TogglePatch("fog", false, false), FailsAs(ErrPatchListOutdated));
  }
  EXPECT_FALSE(fixture.Row("fog").Enabled);
}

// A toggle's warnings rest on the other patches too, which the change does not look at itself.
TEST(SecondLook, WarnsOfWhatAnotherLauncherChangedWhenTheWatchHearsLate) {
  AppFixture fixture;
  fixture.Game().AddModule({"rain"});
  fixture.Game().AddModule({.ID = "fog", .Dependencies = {{"rain"}}}, false);
  App& app = fixture.Open();
  fixture.Rescan();
  {
    const DeafWatch deaf;
    ASSERT_FALSE(Must(fixture.OpenAnother()->TogglePatch("rain", false, false)));
    const auto asked = Must(app.TogglePatch("fog", true, false));
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->ConfirmLabel, "Enable anyway");
  }
  EXPECT_FALSE(fixture.Row("fog").Enabled);
  EXPECT_FALSE(fixture.Row("rain").Enabled) << "the list shows what the other launcher did";
}

TEST(SecondLook, AnInstallAndARollbackStartWithoutAScan) {
  AppFixture fixture;
  fixture.Service().PublishModule({"fog"});
  App& app = fixture.OpenOnline();
  fixture.Finish(app.InstallPatch("fog"));

  const ScanWatch watch;
  const Status installing = app.InstallPatch("fog");
  EXPECT_EQ(watch.Scans(), 0);
  fixture.Finish(installing);
  const Status rollingBack = app.RollbackPatch("fog");
  EXPECT_EQ(watch.Scans(), 0);
  EXPECT_EQ(fixture.Finish(rollingBack).Message, "Rolled back fog to 1.0.");
}

// The first scan is still under way when a change has to scan in its place.
TEST(SecondLook, AScanInThePlaceOfOneUnderWayReportsForIt) {
  AppFixture fixture;
  fixture.Service().PublishModule({"fog"});
  const std::string launcherDir = fixture.OpenOnline().LauncherDir();
  fixture.App().Close();
  fixture.Game().AddModule({"fog"});

  ScanWatch watch(true);
  const auto app = Must(App::Open(launcherDir));
  ASSERT_EQ(app->Snapshot().Message, ScanningMessage);
  EXPECT_THAT(app->InstallPatch("fog"), FailsAs(ErrPatchListOutdated)) << "it was shown as not installed";
  EXPECT_EQ(app->Snapshot().Message, "Found 1 patch files.");
  watch.LetGo();
  app->Close();
}

// Fails each write of a backup's record after the first, as a program that holds the file for a while would.
struct UnmarkableBackups {
  static BOOL WINAPI Move(LPCWSTR from, LPCWSTR to, DWORD flags) {
    if (std::wstring_view(to).ends_with(L"\\backup.json") && ++Current->Writes > 1) {
      SetLastError(ERROR_WRITE_FAULT);
      return FALSE;
    }
    return Current->Hook.Original()(from, to, flags);
  }

  UnmarkableBackups() { Current = this; }

  static inline UnmarkableBackups* Current;
  int Writes = 0;
  ImportHook<decltype(Move)> Hook{"MoveFileExW", Move};
};

// Taking the claim marks the backup of an install that stood, which lets the patch be rolled back: that changes nothing
// that a toggle acts on.
TEST(SecondLook, AToggleActsOnTheModuleAndNotOnItsBackup) {
  AppFixture fixture;
  fixture.Service().PublishModule({"fog", "2.0"});
  App& app = fixture.OpenOnline();
  {
    const UnmarkableBackups held;
    EXPECT_THAT(fixture.Finish(app.InstallPatch("fog")).Message,
                HasSubstr("backup metadata could not be committed yet"));
  }
  ASSERT_FALSE(fixture.Row("fog").CanRollback);

  EXPECT_THAT(app.TogglePatch("fog", false, false), Succeeds());
  EXPECT_FALSE(fixture.Row("fog").Enabled);
  // The window's thread reads no backup record, so the list shows what the claim has marked once it has been read.
  fixture.WaitFor([](const Snapshot& now) { return FindRow(*now.Patches, "fog")->CanRollback; });
}

// Counts the opens of backup records by this thread.
struct RecordReads {
  static HANDLE WINAPI Open(LPCWSTR path, DWORD access, DWORD sharing, LPSECURITY_ATTRIBUTES security,
                            DWORD disposition, DWORD flags, HANDLE model) {
    if (std::wstring_view(path).ends_with(L"\\backup.json") && GetCurrentThreadId() == Current->Thread) {
      ++Current->Count;
    }
    return Current->Hook.Original()(path, access, sharing, security, disposition, flags, model);
  }

  RecordReads() { Current = this; }

  static inline RecordReads* Current;
  const DWORD Thread = GetCurrentThreadId();
  int Count = 0;
  ImportHook<decltype(Open)> Hook{"CreateFileW", Open};
};

// A click costs the same for any number of backups, so the records that another launcher wrote are read elsewhere.
TEST(SecondLook, TheWindowsThreadReadsNoBackupRecord) {
  AppFixture fixture;
  fixture.Service().PublishModule({"fog"});
  fixture.Service().PublishModule({"rain"});
  App& app = fixture.OpenOnline();
  fixture.Finish(app.InstallPatch("fog"));
  const auto other = fixture.OpenAnother();
  Finish(*other, other->InstallPatch("rain"));

  const RecordReads reads;
  EXPECT_THAT(app.TogglePatch("fog", false, false), Succeeds());
  EXPECT_EQ(reads.Count, 0);
  EXPECT_FALSE(fixture.Row("fog").Enabled);
  fixture.WaitFor([](const Snapshot& now) { return FindRow(*now.Patches, "rain")->CanRollback; });
}

// Another launcher that installs the patch again makes a newer backup, so a rollback would take back that install, and
// not the one that the list showed.
TEST(SecondLook, ARollbackIsRefusedWhenItsBackupHasChanged) {
  AppFixture fixture;
  fixture.Service().PublishModule({"fog"});
  App& app = fixture.OpenOnline();
  fixture.Finish(app.InstallPatch("fog"));
  const auto other = fixture.OpenAnother();
  Finish(*other, other->InstallPatch("fog"));

  EXPECT_THAT(app.RollbackPatch("fog"), FailsAs(ErrPatchListOutdated));
  const std::string newest = FindRow(*other->Snapshot().Patches, "fog")->RollbackBackup;
  fixture.WaitFor([&](const Snapshot& now) { return FindRow(*now.Patches, "fog")->RollbackBackup == newest; });
  EXPECT_EQ(fixture.Finish(app.RollbackPatch("fog")).Message, "Rolled back fog to 1.0.");
}

}  // namespace
}  // namespace velqor::app
