/*
 * Checks starting the game, detecting that it runs, and opening files, folders and web addresses
 * through Windows. The first test starts a real process from a GameFolder and waits for it to
 * report its ID, folder and command line. The others replace a system function by an ImportHook,
 * either to force an error or to record what would have been started.
 */
#include "core/game/launch.h"

#include <windows.h>

#include "core/game/shell.h"
#include "platform/os/os.h"
#include "platform/win/win.h"
#include "support/game_folder.h"
#include "support/import_hook.h"
#include "support/matchers.h"

namespace velqor::game {
namespace {

using namespace support;
using testing::StartsWith;

TEST(Launch, StartsTheGameInItsFolderUnlessItRuns) {
  const GameFolder folder;
  const Info info = Must(Inspect(folder.Path()));
  EXPECT_THAT(IsRunningInfo(info), Gives(false));

  const uint32_t id = Must(Launch(info));
  EXPECT_THAT(folder.WaitForGame(), testing::FieldsAre(id, folder.Path(), '"' + folder.ExePath() + '"'));
  // Without an executable name the running game is still found; with one, the name is compared
  // without case.
  EXPECT_THAT(IsRunningInfo({}), Gives(true));
  EXPECT_THAT(IsRunningInfo({.ExeName = "ORVIK.EXE"}), Gives(true));
  EXPECT_THAT(IsRunningInfo({.ExeName = "drosk.exe"}), Gives(false));
  // A second start must be refused while the first process lives.
  EXPECT_THAT(Launch(info), FailsAs(ErrGameRunning));

  // The process has to be gone when this returns, or the next check would still find it.
  folder.StopGame();
  EXPECT_THAT(IsRunningInfo(info), Gives(false));
}

DWORD WINAPI failToListProcesses(int, void*, ULONG, ULONG*) { return STATUS_NO_MEMORY; }

TEST(Launch, TellsWhyItCannot) {
  const TempDir dir;
  const Info missing{.Dir = dir.Path(), .ExePath = dir / "orvik.exe"};
  EXPECT_THAT(Launch({.ExePath = " "}), FailsWith("ORVIK installation not found: executable path is empty"));
  // The executable does not exist, so the failure comes from the start itself.
  EXPECT_THAT(Launch(missing), FailsWith(StartsWith("start orvik.exe: ")));
  const ImportHook hook("NtQuerySystemInformation", failToListProcesses);
  // The same input now fails earlier, which shows that Launch looks for a running game first and
  // does not start one when it cannot tell.
  EXPECT_THAT(Launch(missing), FailsWith(StartsWith("check running game: ")));
}

using Start = std::pair<std::string, std::string>;  // the program and its command line
// Kept outside the test because a plain function serving as a Windows callback cannot capture
// anything.
std::vector<Start> starts;

BOOL WINAPI recordAndRefuse(LPCWSTR program, LPWSTR line, void*, void*, BOOL, DWORD, void*, LPCWSTR, void*, void*) {
  // The program may be null in a CreateProcessW call; it is then recorded as empty.
  starts.emplace_back(win::Narrow(program ? program : L""), win::Narrow(line));
  // This error is what reaches the test as ErrPermission. Nothing is ever started.
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

TEST(Shell, StartsWindowsOwnProgramsByTheirFullPaths) {
  const ImportHook hook("CreateProcessW", recordAndRefuse);
  EXPECT_THAT(OpenFile(" "), FailsWith("file path is empty"));
  // Only HTTPS addresses with a host may pass. These four must not reach the hook, as the exact
  // list at the end confirms.
  for (const char* address : {"http://example.org", "https:///page", "C:\\a.exe", "https://["}) {
    EXPECT_THAT(OpenURL(address), FailsWith("invalid support URL"));
  }
  EXPECT_THAT(OpenFolder(R"(C:\My Games)"), FailsAs(io::ErrPermission));
  // Explorer splits its arguments at commas, so this path needs its quotes although it has no
  // blank.
  EXPECT_THAT(OpenFolder(R"(C:\a,b)"), FailsAs(io::ErrPermission));
  EXPECT_THAT(OpenFile(R"(C:\a.md)"), FailsWith(StartsWith("open file: ")));
  EXPECT_THAT(OpenURL("HTTPS://example.org/?a=b"), FailsWith(StartsWith("open URL: ")));

  // Full paths keep Windows from searching other folders for a program of the same name.
  const std::string explorer = Must(os::WindowsDir()) + "\\explorer.exe";
  const std::string rundll = Must(os::SystemDir()) + "\\rundll32.exe";
  EXPECT_THAT(starts, testing::ElementsAre(
                          Start{explorer, explorer + R"( "C:\My Games")"}, Start{explorer, explorer + R"( "C:\a,b")"},
                          Start{rundll, rundll + R"( url.dll,FileProtocolHandler C:\a.md)"},
                          Start{rundll, rundll + " url.dll,FileProtocolHandler HTTPS://example.org/?a=b"}));
}

}  // namespace
}  // namespace velqor::game
