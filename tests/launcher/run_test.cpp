#include "launcher/run.h"

#include <windows.h>

#include "platform/files/file.h"
#include "platform/win/win.h"
#include "support/import_hook.h"
#include "support/matchers.h"
#include "support/temp_dir.h"

namespace velqor::launcher {
namespace {

using namespace support;
using namespace testing;

constexpr const char* Restarted = "--zentrik-report-restart";

std::string shownBox;

int WINAPI recordBox(HWND, LPCWSTR text, LPCWSTR title, UINT style) {
  shownBox = fmt::format("[{} {:#x}] {}", win::Narrow(title), style, win::Narrow(text));
  return IDOK;
}

// Everything that somebody outside the process can see of a run.
struct Outcome {
  int ExitCode = 0;
  std::string Output;
  std::string Box;
};

class EntryPoint : public Test {
 protected:
  Outcome run(const std::vector<std::string>& arguments, const ShowApp& show) {
    return run(arguments, [&] { return Result<ShowApp>(show); });
  }

  Outcome run(const std::vector<std::string>& arguments, const Interface& prepareInterface) {
    const files::File output = Must(files::File::Create(outputPath()));
    const HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, output.NativeHandle());
    const int exitCode = launcher::Run(arguments, prepareInterface);
    SetStdHandle(STD_OUTPUT_HANDLE, console);
    return {exitCode, ReadFile(outputPath()), std::exchange(shownBox, {})};
  }

  std::string outputPath() const { return dir_ / "output"; }

  const TempDir dir_;
  const config::Paths paths_ = config::NewPaths(dir_.Path());
  const ScopedEnv appDir_{"ZENTRIK_APP_DIR", dir_.Path()};
  const ImportHook<decltype(recordBox)> box_{"MessageBoxW", recordBox};
};

Status neverShown(app::App&) {
  ADD_FAILURE() << "the interface was started";
  return {};
}

const ShowApp notShown = neverShown;

TEST_F(EntryPoint, OnlyARestartedLauncherReportsItsStart) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, ""}, {{Restarted}, "R"}, {{Restarted, "more"}, ""}, {{"--ZENTRIK-report-restart"}, ""}};
  for (const auto& [arguments, report] : cases) {
    const auto show = [&](app::App&) {
      EXPECT_EQ(ReadFile(outputPath()), report) << "before the interface starts";
      return Status{};
    };
    EXPECT_THAT(run(arguments, show), FieldsAre(0, report, ""));
    EXPECT_THAT(ReadFile(paths_.LogFile), EndsWith("shutdown\n"));
  }
}

TEST_F(EntryPoint, AFailedStartIsReportedAndShown) {
  WriteFile(paths_.Root, "in the way of the data folder");
  const auto box = StartsWith("[Velqor Launcher 0x10] Velqor Launcher: startup failed: create launcher directories: ");
  EXPECT_THAT(run({}, notShown), FieldsAre(1, "", box));
  EXPECT_THAT(run({Restarted}, notShown), FieldsAre(1, "F", box));
}

TEST_F(EntryPoint, AFailedInterfaceNamesTheLog) {
  const ShowApp failing = [](app::App&) { return Errorf("no window"); };
  EXPECT_THAT(run({Restarted}, failing),
              FieldsAre(1, "RF", EndsWith("] Velqor Launcher: UI failed: no window\n\nLog: " + paths_.LogFile)));
  EXPECT_THAT(ReadFile(paths_.LogFile), EndsWith("shutdown\n"));

  // The window is got ready while the App opens, and a window that could not be opened is told as such too.
  const Interface unprepared = [] { return Result<ShowApp>(Errorf("no window")); };
  EXPECT_THAT(run({Restarted}, unprepared),
              FieldsAre(1, "F", EndsWith("] Velqor Launcher: UI failed: no window\n\nLog: " + paths_.LogFile)));
  EXPECT_THAT(ReadFile(paths_.LogFile), EndsWith("shutdown\n"));
}

TEST_F(EntryPoint, TheUpdateHelperNeverStartsTheLauncher) {
  EXPECT_THAT(
      run({"--zentrik-finish-self-update", "more"}, notShown),
      FieldsAre(1, "", EndsWith("launcher update failed: the private launcher update helper takes no arguments")));
  EXPECT_THAT(ReadTree(dir_.Path()), ElementsAre(Key("output")));
}

}  // namespace
}  // namespace velqor::launcher

// Without this the linker takes the launcher's own main, and no test runs.
int main(int count, char** arguments) {
  testing::InitGoogleMock(&count, arguments);
  return RUN_ALL_TESTS();
}
