#include <thread>
#include <utility>

#include "bench/benchmarks.h"
#include "bench/samples.h"
#include "bench/shown_program.h"
#include "support/linker_name.h"
#include "support/matchers.h"
#include "ui/shell/ui.h"

namespace velqor::bench {
namespace {

using support::Must;

constexpr std::chrono::seconds Settling{1};
constexpr std::chrono::seconds Idling{10};

struct Activity {
  int Draws = 0;
  int Snapshots = 0;
} activity;

// The real interface, which stops once it has idled.
class IdlingUI final : public engine::Program {
 public:
  IdlingUI(app::App& app, const ui::theme::Theme& theme) : ui_(app, theme) {}

  engine::Size Layout(engine::Size outside) override { return ui_.Layout(outside); }

  engine::Flow Update(const engine::Input& input) override {
    if (!sinceFirstFrame_) sinceFirstFrame_.emplace();
    if (!AtStart && sinceFirstFrame_->Elapsed() > Settling) AtStart = std::exchange(activity, {});
    return sinceFirstFrame_->Elapsed() > Settling + Idling ? engine::Flow::Stop : ui_.Update(input);
  }

  bool Draw(engine::Canvas screen) override {
    const bool painted = ui_.Draw(screen);
    activity.Draws += painted;
    return painted;
  }

  // What was done before the idle time began.
  std::optional<Activity> AtStart;

 private:
  ui::UI ui_;
  std::optional<Stopwatch> sinceFirstFrame_;
};

// Draws and snapshots cannot be seen from outside, so for these the window is opened in this process.
Activity idleActivity(app::App& app) {
  const auto theme = Must(ui::theme::Load());
  IdlingUI ui(app, *theme);
  activity = {};
  Must(engine::Run(ui, "Idle", ui::StartSize));
  if (ui.AtStart->Draws == 0 || ui.AtStart->Snapshots == 0) throw std::runtime_error("the first frame was not counted");
  return activity;
}

// In per cent of one core.
struct Load {
  double Launcher;
  double WineServer;

  auto operator<=>(const Load&) const = default;
};

Load idleLoad(const LinuxProcess& launcher) {
  const LinuxProcess server = LinuxProcess::WineServer();
  const Milliseconds launcherBefore = launcher.ProcessorTime();
  const Milliseconds serverBefore = server.ProcessorTime();
  std::this_thread::sleep_for(Idling);
  return {100 * (launcher.ProcessorTime() - launcherBefore) / Idling,
          100 * (server.ProcessorTime() - serverBefore) / Idling};
}

Load medianIdleLoad(const std::string& executable) {
  const ShownProgram program({executable});
  const LinuxProcess launcher = program.Accounts();
  std::this_thread::sleep_for(Settling);
  return Median<Load>({idleLoad(launcher), idleLoad(launcher), idleLoad(launcher)});
}

}  // namespace

// The linker sends every call of App::Snapshot here. Being a member gives it that function's calling convention.
struct CountingApp {
  app::Snapshot Count() const asm(LINKER_NAME("__wrap_" SNAPSHOT));
  app::Snapshot Take() const asm(LINKER_NAME("__real_" SNAPSHOT));
};

app::Snapshot CountingApp::Count() const {
  ++activity.Snapshots;
  return Take();
}

void MeasureIdling(Report& report) {
  UsedLauncher folder;
  const Activity idle = idleActivity(folder.Open());
  folder.App().Close();
  report.Add("10 idle seconds: draws", idle.Draws, 0, "");
  report.Add("10 idle seconds: snapshots", idle.Snapshots, 0, "");

  const Load load = medianIdleLoad(folder.PlaceExecutable());
  report.Add("10 idle seconds: load of one core", load.Launcher, 1, "%",
             fmt::format("and {:.1f} % in Wine's server", load.WineServer));
}

}  // namespace velqor::bench
