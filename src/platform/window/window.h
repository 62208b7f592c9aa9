#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "base/errors/result.h"
#include "platform/window/events.h"

namespace velqor::window {

// The resource number under which the executable carries the window's icon.
inline constexpr int IconResource = 1;

struct Options {
  std::string Title;

  // The client area at 96 dots per inch. It is scaled for the display, and shrunk where the desktop is too small.
  int Width = 0;
  int Height = 0;
};

// In the display's own pixels. A minimised window keeps the area that it had.
struct ClientArea {
  int Width = 0;
  int Height = 0;
  double Scale = 1;  // 1.5 on a display set to 150 %
};

// Opaque 0x00RRGGBB pixels, row after row from the top, and their place in the client area.
struct Picture {
  const uint32_t* Pixels = nullptr;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
};

// Called from any message loop of the window's thread: Window::Wait's, but also that of a system dialog.
class Listener {
 public:
  virtual void OnEvent(const Event& event) = 0;

  // The window was uncovered or resized, and needs Present.
  virtual void OnPaint() = 0;

  // Comes regularly while the user drags the frame or holds its menu open, which keeps Wait from returning. Answering
  // false ends the drag or closes the menu.
  virtual bool OnHeld() = 0;

  // The user is signing out, or the computer is shutting down. Once this returns, Windows may end the process.
  virtual void OnShutdown() = 0;

 protected:
  ~Listener() = default;
};

// A resizable top-level window. It belongs to the thread that opened it, and closes only when it is destroyed.
class Window {
 public:
  // The window is hidden until Show, so that its first picture can be ready.
  static Result<std::unique_ptr<Window>> Open(const Options& options, Listener& listener);

  virtual ~Window() = default;

  virtual void Show() = 0;

  // Brings a minimised window back as it was.
  virtual void Restore() = 0;

  // Handles the thread's messages until the deadline, asleep while there are none.
  virtual void Wait(std::chrono::steady_clock::time_point deadline) = 0;

  virtual ClientArea Area() const = 0;

  // What the picture leaves of the client area turns black.
  virtual void Present(const Picture& picture) = 0;

  virtual void SetCursor(Cursor cursor) = 0;
};

// How soon a second press must follow the first to make a double click, as the user has set it.
std::chrono::milliseconds DoubleClickTime();

}  // namespace velqor::window
