#include "toolkit/widgora/ui_manager.h"

#include "support/images/images.h"
#include "support/matchers.h"
#include "toolkit/widgora/button.h"
#include "toolkit/widgora/progress_bar.h"
#include "toolkit/widgora/toggle.h"

namespace velqor::widgora {
namespace {

using namespace std::chrono_literals;
using engine::Key;

// An element that fulfils every contract and writes down what happens to it.
struct Probe : BaseElement, MouseHandler, KeyHandler, Focusable, DragHandler {
  explicit Probe(std::string& log) : Log(log) {}

  bool HandleMouseEvent(const MouseEvent& event) override {
    constexpr const char* Names[] = {"move", "down", "up", "click", "drag", "enter", "leave", "wheel"};
    Note(Names[static_cast<int>(event.Type)]);
    Last = event;
    if (OnEvent) OnEvent(event.Type);
    return Handles;
  }
  bool HandleKeyEvent(const KeyEvent& event) override { return Note(event.IsChar() ? "char" : "key"), Handles; }
  bool IsFocused() const override { return Focused; }
  void SetFocused(bool focused) override { Focused = focused; }
  void DragStarted() override { Note("start"); }
  void DragEnded() override { Note("end"); }
  void Draw(engine::Canvas) override { Note("draw"); }
  std::span<const std::shared_ptr<widgora::UIElement>> GetChildren() const override { return Children; }
  void Note(std::string_view what) { Log += fmt::format("{}{}.{}", Log.empty() ? "" : " ", GetID(), what); }

  std::string& Log;
  bool Handles = false;
  bool Focused = false;
  MouseEvent Last;
  std::function<void(MouseEventType)> OnEvent;
  std::vector<std::shared_ptr<widgora::UIElement>> Children;
};

class Manager : public testing::Test {
 protected:
  // 10 pixels wide.
  std::shared_ptr<Probe> probe(std::string id, int x) {
    auto made = std::make_shared<Probe>(log);
    made->SetID(std::move(id));
    made->GetBase()->WithSize("10", "10").WithXPos(std::to_string(x));
    made->Calculate({});
    return made;
  }

  template <class Element>
  std::shared_ptr<Element> add(std::shared_ptr<Element> element) {
    manager.AddElement(element);
    return element;
  }

  std::string update(const engine::Input& input) {
    manager.Update(input, {});
    return std::exchange(log, {});
  }
  std::string press(int x) { return update({.MouseX = x, .MouseDown = true, .MouseJustDown = true}); }
  std::string dragTo(int x) { return update({.MouseX = x, .MouseDown = true}); }
  std::string release(int x) { return update({.MouseX = x, .MouseJustUp = true}); }

  std::string log;
  UIManager manager{{200, 100}};
  engine::Image screen{{200, 100}};
};

TEST_F(Manager, FollowsThePointerThroughClicksAndDrags) {
  const auto a = add(probe("a", 10)), b = add(probe("b", 30));
  EXPECT_EQ(press(13), "a.enter a.move a.down a.start a.drag");
  EXPECT_EQ(a->Last.LocalX, 3);
  EXPECT_EQ(release(13), "a.up a.click a.end");
  EXPECT_EQ(press(13), "a.down");
  EXPECT_EQ(dragTo(35), "a.leave b.enter b.move a.start a.drag");
  EXPECT_EQ(release(35), "a.up a.end");
  EXPECT_EQ(manager.Focused(), a);
}

TEST_F(Manager, BubblesFromTheInnermostElement) {
  const auto parent = probe("parent", 0), child = probe("child", 0);
  parent->Children = {probe("covered", 0), child};
  add(parent);
  EXPECT_EQ(update({.WheelX = 1}), "child.enter child.wheel parent.wheel");
  child->Handles = true;
  EXPECT_EQ(update({.WheelY = 1}), "child.wheel");
  parent->SetEnabled(false);
  EXPECT_EQ(update({.WheelY = 1}), "child.leave");
}

TEST_F(Manager, StacksByZIndexAndThenByAge) {
  const auto a = add(probe("a", 0)), b = add(probe("b", 0));
  manager.Process({}, screen);
  EXPECT_EQ(std::exchange(log, {}), "b.enter a.draw b.draw");

  manager.SetZIndex(a, -7);
  manager.SetZIndex(b, -2);
  manager.BringToFront(a);
  EXPECT_EQ(manager.ZIndex(a), 1);
  manager.Process({}, screen);
  EXPECT_EQ(log, "b.leave a.enter b.draw a.draw");
}

TEST_F(Manager, TabsThroughWhatIsUsable) {
  const auto a = add(probe("a", 10)), hidden = add(probe("hidden", 10)), b = add(probe("b", 10)),
             c = add(probe("c", 10));
  hidden->SetVisible(false);
  for (const auto& [shift, focused] : {std::pair(true, c), {false, a}, {false, b}, {true, a}, {true, c}}) {
    update({.Keys = {Key::Tab}, .Shift = shift});
    EXPECT_EQ(manager.Focused(), focused);
    EXPECT_EQ(a->Focused + b->Focused + c->Focused, 1);
  }
}

TEST_F(Manager, GivesCharactersOnlyWhenNoKeyWasHandled) {
  const auto a = add(probe("a", 10));
  manager.FocusNext();
  const engine::Input typing{.Chars = U"xy", .Keys = {Key::C, Key::Left}};
  EXPECT_EQ(update(typing), "a.key a.key a.char a.char");
  a->Handles = true;
  EXPECT_EQ(update(typing), "a.key");
}

TEST_F(Manager, SendsNothingToWhatWasRemovedDuringAPress) {
  const auto parent = probe("parent", 0), child = probe("child", 0);
  parent->Children = {child};
  add(parent);
  child->OnEvent = [&](MouseEventType type) {
    if (type == MouseEventDown) manager.RemoveElement(parent);
  };
  EXPECT_EQ(press(0), "child.enter child.down");
  EXPECT_EQ(dragTo(2), "");
  EXPECT_EQ(release(2), "");
  EXPECT_EQ(manager.Focused(), nullptr);
}

TEST_F(Manager, LetsACallbackDestroyItsWidget) {
  const std::weak_ptr toggle = add(std::make_shared<Toggle>());
  toggle.lock()->WithOnChange([&](bool) { manager.RemoveElement(toggle.lock()); });
  press(1);
  release(1);
  EXPECT_TRUE(toggle.expired());
}

TEST_F(Manager, ClicksButtonsOnThePress) {
  int clicks = 0;
  const auto button = add(std::make_shared<Button>("OK"));
  button->WithSize("50%", "20").WithOnClick([&] { ++clicks; });
  using enum trellix::ButtonState;
  const std::pair<engine::Input, trellix::ButtonState> steps[] = {
      {{.MouseX = 99}, Hovered},
      {{.MouseX = 99, .MouseDown = true, .MouseJustDown = true}, Pressed},
      {{.MouseX = 100, .MouseDown = true, .MouseJustDown = true}, Normal},
  };
  for (const auto& [input, state] : steps) {
    manager.Process(input, screen);
    EXPECT_EQ(button->GetState(), state);
  }
  EXPECT_EQ(clicks, 1);

  manager.Update({}, {400, 100});
  EXPECT_EQ(button->GetResult().Width, 200);
}

TEST_F(Manager, AsksForFramesOnlyWhileSomethingChanges) {
  const auto bar = add(std::make_shared<ProgressBar>());
  manager.Process({}, screen);
  update({});
  EXPECT_FALSE(manager.NeedsRedraw());
  bar->SetIndeterminate(true);
  manager.Process({}, screen);
  EXPECT_TRUE(manager.NeedsRedraw());
}

TEST_F(Manager, RunsAnimationsToTheirEnd) {
  std::vector<double> steps;
  const auto record = [&](double progress) { steps.push_back(progress); };
  manager.Animate(0s, [&](double progress) {
    record(progress);
    manager.Animate(1h, record);
  });
  update({});
  update({});
  EXPECT_THAT(steps, testing::ElementsAre(1, testing::DoubleNear(0, 0.1)));
  EXPECT_EQ(manager.AnimationCount(), 1u);
}

TEST_F(Manager, ShowsATooltipAfterTheDelayAndOnTheScreen) {
  add(std::make_shared<Toggle>())->WithTooltip("Tip").WithPosition("right", "bottom");
  const engine::Input inCorner{.MouseX = 190, .MouseY = 90};
  manager.SetTooltipDelay(1h);
  manager.Process(inCorner, screen);
  EXPECT_EQ(screen.PaintedArea().TopLeft(), (engine::Point{156, 78}));

  manager.SetTooltipDelay(0s);
  manager.Process(inCorner, screen);
  const auto [width, height] = MeasureText("Tip");
  EXPECT_EQ(screen.PaintedArea().Top, 90 - height - 15);
  EXPECT_EQ(screen.At(200 - width - 15, 90 - height - 15), (engine::Color{90, 90, 110}));
}

}  // namespace
}  // namespace velqor::widgora
