#include "bench/shown_program.h"

#include <windows.h>
// It needs the declarations above.
#include <tlhelp32.h>

#include "base/errors/defer.h"
#include "platform/win/win.h"
#include "support/matchers.h"
#include "ui/shell/frame_layout.h"
#include "ui/widgets/palette.h"

namespace velqor::bench {
namespace {

constexpr std::chrono::seconds Patience{30};

// Watches a pixel of the screen that lies in the window's sidebar, near its left edge.
bool awaitSidebar(bool shown) {
  constexpr engine::Color Sidebar = ui::widgets::ColorChrome;
  constexpr int Inset = 3;
  const int x = (GetSystemMetrics(SM_CXSCREEN) - ui::StartSize.Width) / 2 + Inset;
  const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
  const HDC screen = GetDC(nullptr);
  const Defer release([&] { ReleaseDC(nullptr, screen); });
  for (const Stopwatch waiting; waiting.Elapsed() < Patience; Sleep(1)) {
    if ((GetPixel(screen, x, y) == RGB(Sidebar.R, Sidebar.G, Sidebar.B)) == shown) return true;
  }
  return false;
}

}  // namespace

ShownProgram::ShownProgram(const process::Command& command)
    : path_(command.Path), process_(support::Must(process::Process::Start(command))) {
  if (!awaitSidebar(true)) throw std::runtime_error(path_ + " shows no window");
  startTime_ = stopwatch_.Elapsed();
}

ShownProgram::~ShownProgram() {
  Ignore(process_.Kill());
  Ignore(process_.Wait(Patience));
  awaitSidebar(false);
}

std::vector<std::string> ShownProgram::DLLs() const {
  const win::Handle snapshot = win::Adopt(CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process_.ID()));
  MODULEENTRY32W module{.dwSize = sizeof module};
  if (!Module32FirstW(snapshot.get(), &module)) throw std::runtime_error("cannot list the modules of " + path_);

  // The first module was the program itself.
  std::vector<std::string> paths;
  while (Module32NextW(snapshot.get(), &module)) paths.push_back(win::Narrow(module.szExePath));
  return paths;
}

}  // namespace velqor::bench
