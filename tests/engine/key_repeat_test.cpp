#include <windows.h>

#include <gmock/gmock.h>

#include "engine/input_queue.h"
#include "platform/window/input_messages.h"

namespace velqor::engine {
namespace {

class Queueing final : public window::Listener {
 public:
  void OnEvent(const window::Event& event) override { Queue.Add(event); }
  void OnPaint() override {}
  bool OnHeld() override { return true; }
  void OnShutdown() override {}

  InputQueue Queue;
};

// How often the updates see the key go down while Windows reports it pressed and then repeated twice.
int pressesWhileHeld(WPARAM virtualKey) {
  Queueing listener;
  window::InputMessages messages(listener);
  constexpr LPARAM Pressed = 1, Repeated = 1 | KF_REPEAT << 16;
  for (const LPARAM details : {Pressed, Repeated, Repeated}) messages.Handle(nullptr, WM_KEYDOWN, virtualKey, details);

  int presses = 0;
  while (listener.Queue.Pending()) {
    const Input input = listener.Queue.Next(Viewport({100, 100}, {100, 100}));
    presses += static_cast<int>(std::ranges::count(input.Keys, static_cast<Key>(virtualKey)));
  }
  return presses;
}

TEST(KeyRepeat, DeletesAndMovesAgainButConfirmsOnce) {
  const struct {
    WPARAM Key;
    int Presses;
  } cases[] = {
      {VK_BACK, 3},   {VK_DELETE, 3}, {VK_LEFT, 3},  {VK_RIGHT, 3}, {VK_UP, 3},     {VK_DOWN, 3},
      {VK_HOME, 3},   {VK_END, 3},    {VK_PRIOR, 3}, {VK_NEXT, 3},  {VK_RETURN, 1}, {VK_SPACE, 1},
      {VK_ESCAPE, 1}, {VK_TAB, 1},    {'C', 1},      {VK_F5, 1},
  };
  for (const auto& [key, presses] : cases) EXPECT_EQ(pressesWhileHeld(key), presses) << "virtual key " << key;
}

}  // namespace
}  // namespace velqor::engine
