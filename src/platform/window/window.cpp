/*
 * Implements Window on Win32. Open has a NativeWindow create its hidden system window, size it for
 * the display and only then attach itself to it. From then on the messages that Wait dispatches
 * reach procedure, which offers them to InputMessages first, then to handle, and leaves the rest
 * to DefWindowProcW. Size and DPI changes refresh area_, which Area returns and Present uses to
 * find what to blacken. A drag or an open menu runs a message loop inside Windows, so a timer
 * calls OnHeld meanwhile.
 */
#include "platform/window/window.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/win/win.h"
#include "platform/window/input_messages.h"

namespace velqor::window {
namespace {

constexpr wchar_t ClassName[] = L"VelqorWindow";
// Creation and frameAt must use the same style, or the computed frame would not match the real
// one.
constexpr DWORD Style = WS_OVERLAPPEDWINDOW;
constexpr UINT_PTR HeldTimer = 1;
constexpr UINT HeldMilliseconds = 30;

int width(const RECT& rect) { return rect.right - rect.left; }
int height(const RECT& rect) { return rect.bottom - rect.top; }
double scaleOf(UINT dpi) { return static_cast<double>(dpi) / USER_DEFAULT_SCREEN_DPI; }

void move(HWND window, const RECT& to) {
  SetWindowPos(window, nullptr, to.left, to.top, width(to), height(to), SWP_NOZORDER | SWP_NOACTIVATE);
}

// What the title bar and the borders add to the client area.
RECT frameAt(UINT dpi) {
  RECT frame{};
  AdjustWindowRectExForDpi(&frame, Style, FALSE, 0, dpi);
  return frame;
}

// Left to itself, Windows scales the whole window for another display, whose frame is not in proportion. The client
// area then ends up a few pixels off, which can be enough for the picture to be shrunk and blurred.
SIZE sizeOnDisplay(SIZE window, UINT fromDPI, UINT toDPI) {
  const RECT from = frameAt(fromDPI);
  const RECT to = frameAt(toDPI);
  // Only the client area is scaled, and the new frame is added whole. With frames 16 and 24 wide,
  // going from 96 to 144 dots per inch turns 816 into (816 - 16) * 1.5 + 24 = 1224.
  const double scale = scaleOf(toDPI) / scaleOf(fromDPI);
  return {std::lround((window.cx - width(from)) * scale) + width(to),
          std::lround((window.cy - height(from)) * scale) + height(to)};
}

// The window's rectangle in the middle of its desktop.
RECT firstPlace(HWND window, const Options& options) {
  MONITORINFO monitor{sizeof monitor};
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& desktop = monitor.rcWork;
  const UINT dpi = GetDpiForWindow(window);
  const RECT frame = frameAt(dpi);
  // One factor serves both axes, so the proportions survive. Take 1200 x 800 at 150 % on a 1920 x
  // 1032 desktop with a 20 x 40 frame: the limits are 1.5, 1900 / 1200 = 1.58 and 992 / 800 =
  // 1.24. The last wins, and the client area becomes 1488 x 992.
  const double scale = std::min({scaleOf(dpi), 1.0 * (width(desktop) - width(frame)) / options.Width,
                                 1.0 * (height(desktop) - height(frame)) / options.Height});
  RECT place{0, 0, std::lround(options.Width * scale) + width(frame),
             std::lround(options.Height * scale) + height(frame)};
  OffsetRect(&place, desktop.left + (width(desktop) - width(place)) / 2,
             desktop.top + (height(desktop) - height(place)) / 2);
  return place;
}

class NativeWindow final : public Window {
 public:
  explicit NativeWindow(Listener& listener) : listener_(listener), input_(listener) {}

  ~NativeWindow() override {
    if (handle_ == nullptr) return;
    // Messages that DestroyWindow sends now find no object and go to the default procedure, so the
    // listener hears nothing during destruction.
    SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    DestroyWindow(handle_);
  }

  Status Create(const Options& options) {
    const HINSTANCE program = GetModuleHandleW(nullptr);
    // Without a background brush nothing is erased before a picture is presented, so resizing does not flicker.
    const WNDCLASSW type{.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS,
                         .lpfnWndProc = procedure,
                         .hInstance = program,
                         .hIcon = LoadIconW(program, MAKEINTRESOURCEW(IconResource)),
                         .lpszClassName = ClassName};
    // A second window finds the class already registered, which is no failure.
    if (RegisterClassW(&type) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return win::LastError();
    // This size is provisional: the display and its DPI can only be asked of a window that exists.
    handle_ = CreateWindowExW(0, ClassName, win::Widen(options.Title).c_str(), Style, CW_USEDEFAULT, CW_USEDEFAULT,
                              options.Width, options.Height, nullptr, nullptr, program, nullptr);
    if (handle_ == nullptr) return win::LastError();
    move(handle_, firstPlace(handle_, options));
    measure();
    // Stored last, so messages sent during creation and the first move never reach the listener.
    // That is also why measure is called by hand above.
    SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return {};
  }

  void Show() override {
    ShowWindow(handle_, SW_SHOWNORMAL);
    UpdateWindow(handle_);
  }

  void Restore() override {
    // The check matters because SW_RESTORE would also shrink a maximised window.
    if (IsIconic(handle_)) ShowWindow(handle_, SW_RESTORE);
  }

  void Wait(std::chrono::steady_clock::time_point deadline) override {
    for (;;) {
      // Rounded up, so that 0.4 ms left waits 1 ms. Rounding down would give a timeout of 0 and
      // end the wait before the deadline.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      const DWORD timeout = static_cast<DWORD>(std::max<int64_t>(left.count(), 0));
      if (MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE) != WAIT_OBJECT_0) return;
      for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
      // Even when the deadline has passed, messages already waiting get one round before the
      // return.
      if (timeout == 0) return;
    }
  }

  ClientArea Area() const override { return area_; }

  void Present(const Picture& picture) override {
    const BITMAPINFO format{{.biSize = sizeof(BITMAPINFOHEADER),
                             .biWidth = picture.Width,
                             .biHeight = -picture.Height,
                             .biPlanes = 1,
                             .biBitCount = 32}};
    const HDC context = GetDC(handle_);
    SetDIBitsToDevice(context, picture.X, picture.Y, picture.Width, picture.Height, 0, 0, 0, picture.Height,
                      picture.Pixels, &format, DIB_RGB_COLORS);
    if (picture.Width != area_.Width || picture.Height != area_.Height) {
      // Taking the picture out of the clip region lets the black fill cover the whole client area
      // without touching it.
      ExcludeClipRect(context, picture.X, picture.Y, picture.X + picture.Width, picture.Y + picture.Height);
      PatBlt(context, 0, 0, area_.Width, area_.Height, BLACKNESS);
    }
    ReleaseDC(handle_, context);
  }

  void SetCursor(Cursor cursor) override {
    // Outside the client area the new shape is only remembered; WM_SETCURSOR shows it once the
    // pointer comes in.
    if (std::exchange(cursor_, cursor) != cursor && input_.PointerInside()) showCursor();
  }

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETDPISCALEDSIZE) {
      SIZE& size = *reinterpret_cast<SIZE*>(lParam);
      size = sizeOnDisplay(size, GetDpiForWindow(window), static_cast<UINT>(wParam));
      return TRUE;
    }
    auto* self = reinterpret_cast<NativeWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr) {
      if (self->input_.Handle(window, message, wParam, lParam) || self->handle(message, wParam, lParam)) return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  bool handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      // Taken here because the default procedure would destroy the window.
      case WM_CLOSE: listener_.OnEvent(CloseRequested{}); return true;
      case WM_PAINT: paint(); return true;
      case WM_SIZE: measure(); return true;
      case WM_DPICHANGED:
        move(handle_, *reinterpret_cast<const RECT*>(lParam));
        // Needed even if the move leaves the size unchanged: no WM_SIZE comes then, but Scale
        // still differs.
        measure();
        return true;
      case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) showCursor();
        return LOWORD(lParam) == HTCLIENT;
      case WM_ENTERSIZEMOVE:
      case WM_ENTERMENULOOP: SetTimer(handle_, HeldTimer, HeldMilliseconds, nullptr); return true;
      case WM_EXITSIZEMOVE:
      case WM_EXITMENULOOP: KillTimer(handle_, HeldTimer); return true;
      case WM_TIMER:
        if (!listener_.OnHeld()) SendMessageW(handle_, WM_CANCELMODE, 0, 0);
        return true;
      case WM_ENDSESSION:
        // FALSE means that the session is not ending after all.
        if (wParam != FALSE) listener_.OnShutdown();
        return true;

      // Alt alone would wait for a choice from a menu bar that is not there, and swallow the next key.
      case WM_SYSCOMMAND: return (wParam & 0xFFF0) == SC_KEYMENU && lParam != ' ';
      default: return false;
    }
  }

  void measure() {
    RECT client{};
    // A minimised window has no useful client area, so area_ keeps its last values, as it does
    // when the query fails.
    if (IsIconic(handle_) || !GetClientRect(handle_, &client)) return;
    area_ = {width(client), height(client), scaleOf(GetDpiForWindow(handle_))};
  }

  void paint() {
    PAINTSTRUCT request;
    // The pair draws nothing, but it marks the window as painted. Without it Windows would keep
    // sending WM_PAINT.
    BeginPaint(handle_, &request);
    EndPaint(handle_, &request);
    listener_.OnPaint();
  }

  void showCursor() const {
    ::SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(cursor_ == Cursor::Hand ? IDC_HAND : IDC_ARROW)));
  }

  Listener& listener_;
  InputMessages input_;
  HWND handle_ = nullptr;
  ClientArea area_;
  Cursor cursor_ = Cursor::Default;
};

}  // namespace

Result<std::unique_ptr<Window>> Window::Open(const Options& options, Listener& listener) {
  auto window = std::make_unique<NativeWindow>(listener);
  TRY(window->Create(options), "open window");
  return window;
}

std::chrono::milliseconds DoubleClickTime() { return std::chrono::milliseconds(GetDoubleClickTime()); }

}  // namespace velqor::window
