/*
 * Takes the process from its arguments to its exit code. An update command is dealt with first and
 * ends the run; otherwise the App and the interface are made ready side by side, and the interface
 * then shows the App.
 */
#include "launcher/run.h"

#include <cstdlib>
#include <thread>

#include "core/game/inspect.h"
#include "platform/dialogs/message_box.h"
#include "platform/os/os.h"
#include "update/selfupdate/selfupdate.h"

namespace velqor::launcher {
namespace {

// Only a launcher that an update has restarted has anybody to report to.
void reportRestart(std::span<const std::string> arguments, std::string_view report) {
  if (arguments.size() != 1 || arguments.front() != selfupdate::ReportRestartFlag) return;
  if (auto output = os::StandardOutput()) Ignore(output->Write(report));
}

void fatal(std::string message, std::string_view logPath) {
  if (!logPath.empty()) message.append("\n\nLog: ").append(logPath);
  dialogs::ShowError(app::ProductName, message);
}

}  // namespace

int Run(std::span<const std::string> arguments, const Interface& prepareInterface) {
  const auto fail = [&](std::string_view what, const Error& error, std::string_view logPath = {}) {
    // Reported before the box is shown, so that the report does not wait for the user.
    reportRestart(arguments, selfupdate::ReportFailed);
    fatal(fmt::format("{}: {}: {}", app::ProductName, what, error), logPath);
    return EXIT_FAILURE;
  };

  // Empty when the arguments hold no update command, and the normal start goes on.
  if (const auto helper = selfupdate::HandleCommand(arguments)) {
    if (helper->Is(selfupdate::ErrHandoffNotCommitted)) return EXIT_FAILURE;
    return *helper ? EXIT_SUCCESS : fail("launcher update failed", helper->error());
  }

  const auto dir = game::LauncherDirectory();
  if (!dir) return fail("cannot determine launcher directory", dir.error());
  // Opening the App and the window each take a while, so they are done at once; the window shows nothing until then.
  Result<std::unique_ptr<app::App>> opened = Error("not opened");
  Result<ShowApp> show = Error("not prepared");
  {
    // The thread is joined at the end of this block, so `opened` is complete before it is read.
    // The interface stays on this thread, as Windows delivers a window's messages to the thread
    // that made it.
    const std::jthread opening([&] { opened = app::App::Open(*dir); });
    show = prepareInterface();
  }
  // Checked first, because the log path for a failed interface comes from the App.
  if (!opened) return fail("startup failed", opened.error());

  app::App& app = **opened;
  if (!show) return fail("UI failed", show.error(), app.LogPath());
  reportRestart(arguments, selfupdate::ReportStarted);
  const Status shown = (*show)(app);
  return shown ? EXIT_SUCCESS : fail("UI failed", shown.error(), app.LogPath());
}

}  // namespace velqor::launcher
