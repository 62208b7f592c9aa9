#pragma once

#include <memory>
#include <string>

#include "base/errors/result.h"
#include "engine/canvas.h"
#include "engine/geometry.h"
#include "engine/input.h"

namespace velqor::engine {

using window::Cursor;

enum class Flow { Continue, Stop };

// What the frame loop runs: input comes in and pixels go out, so a test can do the same without a window.
// No call is made while another is under way, not even when Update waits in a system dialog.
class Program {
 public:
  virtual ~Program() = default;

  // The logical size for a window of the given size; a larger one is scaled down to fit. When the answer changes, the
  // picture is lost and the next Draw must paint.
  virtual Size Layout(Size outside) = 0;

  // 30 times a second, and more often for a moment when clicks and keys come faster than that.
  virtual Flow Update(const Input& input) = 0;

  // The screen still holds the last picture. Tells whether anything was painted; otherwise nothing is presented.
  virtual bool Draw(Canvas screen) = 0;

  // Asked after each update.
  virtual Cursor CursorShape() const { return Cursor::Default; }

  // Windows is about to end the process, so Run may never return: whatever must not be cut off is wound up here. This
  // call alone also comes while Update waits in a system dialog.
  virtual void Shutdown() {}
};

class FrameLoop;

// A resizable window with the executable's icon, opened before the program that it is to show is made, since both
// take a while. Nothing shows until it runs the program.
class Screen {
 public:
  static Result<Screen> Open(const std::string& title, Size size);

  Screen(Screen&&) noexcept;
  Screen& operator=(Screen&&) noexcept;
  ~Screen();

  // Runs the program in the window until it stops. Once only.
  Status Run(Program& program);

 private:
  explicit Screen(std::unique_ptr<FrameLoop> loop);

  std::unique_ptr<FrameLoop> loop_;  // the window tells it of its events, so it stays in one place
};

// Opens the window and runs the program in it until it stops.
Status Run(Program& program, const std::string& title, Size size);

}  // namespace velqor::engine
