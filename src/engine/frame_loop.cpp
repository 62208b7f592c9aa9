#include "engine/frame_loop.h"

#include <chrono>
#include <cmath>
#include <utility>

#include "engine/input_queue.h"
#include "engine/viewport.h"
#include "platform/window/window.h"

namespace velqor::engine {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto Tick = Clock::duration(std::chrono::seconds(1)) / 30;

bool isCommand(const window::Event& event) {
  if (const auto* button = std::get_if<window::ButtonChanged>(&event)) return button->Down;
  return std::holds_alternative<window::KeyPressed>(event) || std::holds_alternative<window::CharacterTyped>(event) ||
         std::holds_alternative<window::WheelTurned>(event);
}

}  // namespace

// The window opens before the program is there, and stays hidden until the program has drawn its first picture.
class FrameLoop final : window::Listener {
 public:
  Status Open(const window::Options& options) {
    window_ = TRY(window::Window::Open(options, *this));
    return {};
  }

  Status Run(Program& program) {
    program_ = &program;
    step();
    if (!stopped_) window_->Show();
    for (auto due = Clock::now(); !stopped_;) {
      // Ticks that were missed are not made up for.
      due = std::max(due + Tick, Clock::now());
      window_->Wait(due);
      if (step()) present();
    }
    return {};
  }

 private:
  void OnEvent(const window::Event& event) override {
    // What is clicked or typed at the window behind a system dialog must not take effect once the dialog has closed.
    if (!stepping_ || !isCommand(event)) input_.Add(event);
  }

  void OnPaint() override {
    if (outsideSize() != outside_) step();
    present();
  }

  bool OnHeld() override {
    if (step()) present();
    return !stopped_;
  }

  void OnShutdown() override {
    stopped_ = true;
    if (program_) program_->Shutdown();
  }

  Size clientSize() const {
    const window::ClientArea area = window_->Area();
    return {area.Width, area.Height};
  }

  Size outsideSize() const {
    const window::ClientArea area = window_->Area();
    return {static_cast<int>(std::lround(area.Width / area.Scale)),
            static_cast<int>(std::lround(area.Height / area.Scale))};
  }

  Viewport viewport() const { return {screen_.Extent(), clientSize()}; }

  // Runs the program once, and tells whether it painted.
  bool step() {
    if (stopped_ || stepping_ || !program_) return false;
    stepping_ = true;
    layOut();
    do {
      update(input_.Next(viewport()));
    } while (!stopped_ && input_.Pending());
    window_->SetCursor(program_->CursorShape());
    const bool painted = !stopped_ && program_->Draw(screen_);
    stepping_ = false;
    scaledIsStale_ |= painted;
    return painted;
  }

  void update(const Input& input) {
    if (program_->Update(input) == Flow::Stop) stopped_ = true;

    // A program that is closed from the taskbar and goes on has a question to ask.
    if (input.CloseRequested && !stopped_) window_->Restore();
  }

  void layOut() {
    outside_ = outsideSize();
    const Size logical = program_->Layout(outside_);
    if (logical != screen_.Extent()) screen_ = Image(logical);
  }

  void present() {
    const Rect area = viewport().Area();
    window_->Present({screenAt(area.Extent()).Pixels().data(), area.Left, area.Top, area.Width(), area.Height()});
  }

  const Image& screenAt(Size size) {
    if (size == screen_.Extent()) {
      scaled_ = Image();
      return screen_;
    }
    if (size != scaled_.Extent()) {
      scaled_ = Image(size);
      scaledIsStale_ = true;
    }
    if (std::exchange(scaledIsStale_, false)) screen_.ScaleInto(scaled_, Filter::CatmullRom);
    return scaled_;
  }

  Program* program_ = nullptr;
  InputQueue input_;
  Size outside_;
  Image screen_;
  Image scaled_;  // the screen as it is shown, when that is not pixel for pixel
  bool scaledIsStale_ = false;
  bool stepping_ = false;
  bool stopped_ = false;
  std::unique_ptr<window::Window> window_;
};

Result<Screen> Screen::Open(const std::string& title, Size size) {
  auto loop = std::make_unique<FrameLoop>();
  TRY(loop->Open({title, size.Width, size.Height}));
  return Screen(std::move(loop));
}

Screen::Screen(std::unique_ptr<FrameLoop> loop) : loop_(std::move(loop)) {}
Screen::Screen(Screen&&) noexcept = default;
Screen& Screen::operator=(Screen&&) noexcept = default;
Screen::~Screen() = default;

Status Screen::Run(Program& program) { return loop_->Run(program); }

Status Run(Program& program, const std::string& title, Size size) {
  return TRY(Screen::Open(title, size)).Run(program);
}

}  // namespace velqor::engine
