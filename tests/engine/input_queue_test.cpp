#include "engine/input_queue.h"

#include <gmock/gmock.h>

#include "support/images/images.h"

namespace velqor::engine {
namespace {

using namespace window;

std::vector<Input> updatesFor(std::initializer_list<Event> events) {
  InputQueue queue;
  for (const Event& event : events) queue.Add(event);
  std::vector<Input> updates;
  while (queue.Pending()) updates.push_back(queue.Next(Viewport({100, 100}, {100, 100})));
  return updates;
}

TEST(InputQueue, KeepsEachKeyWithItsTextAndModifiers) {
  const auto updates = updatesFor({KeyPressed{Key::Backspace}, KeyPressed{Key::C}, CharacterTyped{'c'},
                                   ModifiersChanged{.Shift = true}, KeyPressed{Key::Tab}, ModifiersChanged{}});
  ASSERT_EQ(updates.size(), 4u);
  EXPECT_TRUE(updates[0].JustPressed(Key::Backspace) && updates[0].Chars.empty());
  EXPECT_TRUE(updates[1].JustPressed(Key::C) && updates[1].Chars == U"c" && !updates[1].Shift);
  EXPECT_TRUE(updates[2].JustPressed(Key::Tab) && updates[2].Shift);
  EXPECT_FALSE(updates[3].Any() || updates[3].Shift);
}

TEST(InputQueue, AddsUpWheelStepsWhereTheyHappened) {
  const auto updates =
      updatesFor({PointerMoved{1, 1}, PointerMoved{5, 6}, WheelTurned{.Y = 0.25}, WheelTurned{.Y = 1}, PointerLeft{}});
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(updates[0].WheelY, 1.25);
  EXPECT_EQ(updates[0].Pointer(), (Point{5, 6}));
  EXPECT_EQ(updates[1].Pointer(), (Point{-1, 6}));
}

TEST(Viewport, FitsThePictureAndMapsThePointerBack) {
  const struct {
    Size Logical, Window;
    Rect Area;
    Point Pointer, Mapped;
  } cases[] = {
      {{1180, 760}, {1180, 760}, {0, 0, 1180, 760}, {-3, 759}, {-3, 759}},
      {{1024, 760}, {512, 760}, {0, 190, 512, 570}, {100, 189}, {201, -1}},
      {{1024, 760}, {1024, 759}, {0, 0, 1024, 759}, {1023, 758}, {1023, 759}},
      {{1181, 760}, {1771, 1140}, {0, 0, 1771, 1140}, {1770, 600}, {1180, 400}},
      {{1024, 760}, {300, 0}, {}, {4, 5}, {4, 5}},
  };
  for (const auto& [logical, window, area, pointer, mapped] : cases) {
    const Viewport viewport(logical, window);
    EXPECT_EQ(viewport.Area(), area);
    EXPECT_EQ(viewport.ToLogical(pointer), mapped);
  }
}

}  // namespace
}  // namespace velqor::engine
