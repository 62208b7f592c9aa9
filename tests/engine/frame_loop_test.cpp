#include "engine/frame_loop.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <deque>
#include <functional>
#include <utility>

#include "base/text/utf8.h"
#include "support/images/images.h"
#include "support/import_hook.h"
#include "support/matchers.h"

namespace velqor::engine {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Lines = std::vector<std::string>;

constexpr Size SmallestSize{400, 300};
constexpr Color Amber{224, 162, 60};

HWND handle() { return FindWindowW(L"VelqorWindow", nullptr); }

void send(INPUT input) { ASSERT_EQ(SendInput(1, &input, sizeof input), 1u); }
void mouse(DWORD action, DWORD amount = 0) { send({INPUT_MOUSE, {.mi = {.mouseData = amount, .dwFlags = action}}}); }
void key(WORD code, DWORD flags) { send({INPUT_KEYBOARD, {.ki = {.wVk = code, .dwFlags = flags}}}); }

void tap(WORD code, DWORD flags = 0) {
  key(code, flags);
  key(code, flags | KEYEVENTF_KEYUP);
}

void moveTo(POINT point) {
  ClientToScreen(handle(), &point);
  SetCursorPos(point.x, point.y);
}

void click(POINT point) {
  moveTo(point);
  mouse(MOUSEEVENTF_LEFTDOWN);
  mouse(MOUSEEVENTF_LEFTUP);
}

void resize(Size client) {
  RECT frame{0, 0, client.Width, client.Height};
  AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
  SetWindowPos(handle(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);
}

Color shownAt(int x, int y) {
  const HDC context = GetDC(handle());
  const COLORREF color = GetPixel(context, x, y);
  ReleaseDC(handle(), context);
  return {GetRValue(color), GetGValue(color), GetBValue(color)};
}

// Paints itself amber, and plays the user: it acts, then waits until it has heard what that should cause.
class Script final : public Program {
 public:
  void Step(std::function<void()> act, Lines expected = {}) { steps_.push_back({std::move(act), std::move(expected)}); }

  void Play() { EXPECT_THAT(Run(*this, "Пробное окно", SmallestSize), support::Succeeds()); }

  Size Layout(Size outside) override {
    const Size logical{std::max(outside.Width, SmallestSize.Width), std::max(outside.Height, SmallestSize.Height)};
    dirty_ |= std::exchange(size_, logical) != logical;
    if (std::exchange(outside_, outside) != outside) hear("layout {}x{}", outside.Width, outside.Height);
    return logical;
  }

  Flow Update(const Input& input) override {
    EXPECT_FALSE(std::exchange(updating_, true));
    listen(input);
    if (IsWindowVisible(handle()) && (heard_.size() >= expected_.size() || Clock::now() > deadline_)) advance();
    updating_ = false;
    return finished_ ? Flow::Stop : Flow::Continue;
  }

  bool Draw(Canvas screen) override {
    if (dirty_) screen.Fill(Amber);
    return std::exchange(dirty_, false);
  }

  Cursor CursorShape() const override { return Shape; }

  void Shutdown() override { ++Shutdowns; }

  Cursor Shape = Cursor::Default;
  int Shutdowns = 0;

 private:
  template <class... Values>
  void hear(fmt::format_string<Values...> format, Values&&... values) {
    heard_.push_back(fmt::format(format, std::forward<Values>(values)...));
  }

  void listen(const Input& input) {
    if (input.MouseJustDown) hear("down {},{}", input.MouseX, input.MouseY);
    if (input.MouseJustUp) hear("up {},{}", input.MouseX, input.MouseY);
    if (input.WheelY != 0) hear("wheel {}", input.WheelY);
    for (const Key code : input.Keys) hear("key {}{:x}", input.Shift ? "shift+" : "", std::to_underlying(code));
    if (!input.Chars.empty()) hear("text {}", text::FromUTF32(input.Chars));
    if (input.CloseRequested) hear("close");
  }

  void advance() {
    EXPECT_EQ(std::exchange(heard_, {}), expected_);
    finished_ = steps_.empty();
    if (finished_) return;
    steps_.front().first();
    expected_ = steps_.front().second;
    steps_.pop_front();
    deadline_ = Clock::now() + 5s;
  }

  std::deque<std::pair<std::function<void()>, Lines>> steps_;
  Lines expected_{"layout 400x300"};
  Lines heard_;
  Clock::time_point deadline_;
  Size outside_;
  Size size_;
  bool dirty_ = false;
  bool updating_ = false;
  bool finished_ = false;
};

TEST(FrameLoop, AWindowIsClickedTypedIntoAndClosed) {
  Script script;
  script.Step([] { EXPECT_EQ(FindWindowW(nullptr, L"Пробное окно"), handle()); });
  script.Step([] { EXPECT_EQ(shownAt(399, 299), Amber); });
  script.Step([] { click({10, 20}), click({30, 40}); }, {"down 10,20", "up 10,20", "down 30,40", "up 30,40"});
  script.Step([] { mouse(MOUSEEVENTF_WHEEL, WHEEL_DELTA / 4); }, {"wheel 0.25"});
  script.Step([] { tap('C'), tap(VK_BACK), tap(VK_RETURN, KEYEVENTF_EXTENDEDKEY); },
              {"key 43", "text c", "key 8", "key 10d"});
  script.Step([] { key(VK_SHIFT, 0), key(VK_TAB, 0), tap(VK_TAB), key(VK_SHIFT, KEYEVENTF_KEYUP); },
              {"key shift+10", "key shift+9"});
  script.Step([] { PostMessageW(handle(), WM_CHAR, 0xD83C, 0), PostMessageW(handle(), WM_CHAR, 0xDFC1, 0); },
              {"text 🏁"});
  script.Step([] { PostMessageW(handle(), WM_IME_CHAR, L'設', 0); }, {"text 設"});
  script.Step([] {
    SendMessageW(handle(), WM_IME_STARTCOMPOSITION, 0, 0);
    COMPOSITIONFORM place{};
    ImmGetCompositionWindow(ImmGetContext(handle()), &place);
    EXPECT_EQ((Point{place.ptCurrentPos.x, place.ptCurrentPos.y}), (Point{30, 40}));
    SendMessageW(handle(), WM_IME_ENDCOMPOSITION, 0, 0);
  });
  script.Step([&] { script.Shape = Cursor::Hand; });
  script.Step([] { EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_HAND)); });
  script.Step([] { ShowWindow(handle(), SW_MINIMIZE), PostMessageW(handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }, {"close"});
  script.Step([] {});
  script.Step([] { EXPECT_TRUE(IsWindowVisible(handle()) && !IsIconic(handle())); });
  script.Play();
  EXPECT_EQ(FindWindowW(nullptr, L"Пробное окно"), nullptr);
}

TEST(FrameLoop, APressEndsOutsideTheWindowOrWithTheFocus) {
  Script script;
  script.Step([] { moveTo({5, 6}), mouse(MOUSEEVENTF_LEFTDOWN); }, {"down 5,6"});
  script.Step([] { moveTo({450, -50}), mouse(MOUSEEVENTF_LEFTUP); }, {"up 450,-50"});
  script.Step([] { moveTo({7, 8}), key(VK_SHIFT, 0), mouse(MOUSEEVENTF_LEFTDOWN); }, {"key shift+10", "down 7,8"});
  script.Step([] { SetFocus(nullptr); }, {"up -1,8"});
  script.Step([] { key(VK_SHIFT, KEYEVENTF_KEYUP), mouse(MOUSEEVENTF_LEFTUP); });
  script.Play();
}

TEST(FrameLoop, AShutdownIsToldAtOnceAndEndsTheLoop) {
  Script script;
  script.Step([] { SendMessageW(handle(), WM_ENDSESSION, FALSE, 0); });
  script.Step([&] {
    SendMessageW(handle(), WM_ENDSESSION, TRUE, 0);
    EXPECT_EQ(script.Shutdowns, 1);
  });
  script.Step([] { ADD_FAILURE() << "updated after the shutdown"; });
  script.Play();
}

TEST(FrameLoop, GoesOnAndStopsWhileTheWindowsMenuIsOpen) {
  Script script;
  GUITHREADINFO thread{sizeof thread};
  script.Step([] { PostMessageW(handle(), WM_SYSCOMMAND, SC_KEYMENU, ' '); });
  for (int i = 0; i < 3; ++i) script.Step([&] { GetGUIThreadInfo(GetCurrentThreadId(), &thread); });
  script.Play();
  EXPECT_NE(thread.flags & GUI_INMENUMODE, 0u);
}

TEST(FrameLoop, ASmallWindowShowsThePictureScaledDown) {
  Script script;
  script.Step([] { resize({500, 320}); }, {"layout 500x320"});
  script.Step([] {});
  script.Step([] { EXPECT_EQ(shownAt(499, 319), Amber); });
  script.Step([] { resize({200, 250}); }, {"layout 200x250"});
  script.Step([] { click({100, 60}); }, {"down 201,21", "up 201,21"});
  script.Step([] {
    EXPECT_EQ(shownAt(100, 49), Black);
    EXPECT_EQ(shownAt(100, 50), Amber);
  });
  script.Play();
}

UINT WINAPI scaledDisplay(HWND) { return 144; }
BOOL WINAPI unscaledFrame(RECT* rect, DWORD style, BOOL menu, DWORD, UINT) {
  return AdjustWindowRect(rect, style, menu);
}

TEST(FrameLoop, AScaledDisplayGetsALargerWindowOfTheSameLogicalSize) {
  const support::ImportHook display("GetDpiForWindow", scaledDisplay);
  const support::ImportHook frame("AdjustWindowRectExForDpi", unscaledFrame);
  Script script;
  script.Step([] { click({300, 150}); }, {"down 200,100", "up 200,100"});
  script.Step([] { EXPECT_EQ(shownAt(599, 449), Amber); });
  script.Step([] {
    RECT now{0, 0, 600, 450}, onPlainDisplay{0, 0, 400, 300};
    for (RECT* rect : {&now, &onPlainDisplay}) AdjustWindowRect(rect, WS_OVERLAPPEDWINDOW, FALSE);
    SIZE size{now.right - now.left, now.bottom - now.top};
    EXPECT_TRUE(SendMessageW(handle(), WM_GETDPISCALEDSIZE, USER_DEFAULT_SCREEN_DPI, reinterpret_cast<LPARAM>(&size)));
    EXPECT_EQ(size.cx, onPlainDisplay.right - onPlainDisplay.left);
    EXPECT_EQ(size.cy, onPlainDisplay.bottom - onPlainDisplay.top);
  });
  script.Play();
}

int presented = 0;

int WINAPI countPresents(HDC, int, int, DWORD, DWORD, int, int, UINT, UINT, const void*, const BITMAPINFO*, UINT) {
  return ++presented;
}

// As a system dialog does.
void runMessageLoop() {
  for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) DispatchMessageW(&message);
}

TEST(FrameLoop, IdlesAtThirtyUpdatesASecondAndStillRepaintsBehindADialog) {
  const support::ImportHook hook("SetDIBitsToDevice", countPresents);
  Script script;
  Clock::time_point start;
  for (int i = 0; i < 10; ++i) script.Step([&] { start = Clock::now(), presented = 0; });
  for (int i = 0; i < 15; ++i) script.Step([] {});
  script.Step([&] {
    EXPECT_GT(Clock::now() - start, 14 * 33ms);
    EXPECT_EQ(presented, 0);
  });
  script.Step(
      [] {
        resize({450, 300});
        PostMessageW(handle(), WM_CHAR, 'x', 0);
        PostMessageW(handle(), WM_TIMER, 1, 0);
        runMessageLoop();
        EXPECT_GT(presented, 0);
      },
      {"layout 450x300"});
  script.Play();
}

}  // namespace
}  // namespace velqor::engine
