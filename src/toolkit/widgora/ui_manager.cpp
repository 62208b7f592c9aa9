#include "toolkit/widgora/ui_manager.h"

#include <ranges>

#include "toolkit/trellix/container.h"
#include "toolkit/widgora/paint.h"
#include "toolkit/widgora/text.h"

namespace velqor::widgora {
namespace {

using ElementPtr = UIManager::ElementPtr;

constexpr engine::Point TooltipDistance{14, 18};  // from the pointer to the text
constexpr int TooltipMargin = 10;                 // from the text to the screen's edge
constexpr int TooltipPadding = 5;
constexpr engine::Color TooltipFill{40, 40, 50, 235};
constexpr engine::Color TooltipRule{90, 90, 110};

void collect(const ElementPtr& element, std::vector<ElementPtr>& into) {
  into.push_back(element);
  for (const ElementPtr& child : element->GetChildren()) collect(child, into);
}

// Adds the topmost of `elements` that is at the point, and what is at the point inside it.
void descend(std::span<const ElementPtr> elements, engine::Point point, std::vector<ElementPtr>& path) {
  for (const ElementPtr& element : std::views::reverse(elements)) {
    if (!element->IsVisible() || !element->IsEnabled() || !element->GetResult().Contains(point.X, point.Y)) continue;
    path.push_back(element);
    return descend(element->GetChildren(), point, path);
  }
}

engine::Rect tooltipTextBox(engine::Point pointer, trellix::Dimensions text, engine::Size screen) {
  const engine::Rect box = ToRect({pointer.X, pointer.Y, text.Width, text.Height}, TooltipDistance);
  if (screen.Width <= 0 || screen.Height <= 0) return box;
  engine::Point corner = box.TopLeft();
  if (box.Right + TooltipMargin > screen.Width) corner.X = screen.Width - box.Width() - TooltipMargin;
  if (box.Bottom + TooltipMargin > screen.Height) corner.Y -= TooltipDistance.Y + box.Height() + TooltipMargin;
  return engine::Rect::At({std::max(corner.X, 0), std::max(corner.Y, 0)}, box.Extent());
}

}  // namespace

UIManager::UIManager(engine::Size screen) : screen_(screen) { UseDefaultFont(); }

void UIManager::AddElement(ElementPtr root) {
  Elements added;
  collect(root, added);
  for (const ElementPtr& element : added) {
    if (auto* invalidatable = dynamic_cast<InvalidatableElement*>(element.get())) invalidatable->SetUIManager(*this);
  }
  roots_.push_back(std::move(root));
  InvalidateLayout();
}

void UIManager::RemoveElement(ElementPtr root) {
  if (!root) return;
  trellix::RemoveFirst(roots_, *root);
  zIndexes_.erase(root);
  forgetRemoved();
  InvalidateLayout();
}

void UIManager::SetScreenSize(engine::Size size) {
  screen_ = size;
  InvalidateLayout();
}

int UIManager::ZIndex(const ElementPtr& root) const {
  const auto found = zIndexes_.find(root);
  return found == zIndexes_.end() ? 0 : found->second;
}

void UIManager::BringToFront(const ElementPtr& root) {
  int64_t highest = 0;
  for (const auto& [element, z] : zIndexes_) highest = std::max<int64_t>(highest, z);
  SetZIndex(root, trellix::Saturate(highest + 1));
}

std::shared_ptr<const Animation> UIManager::Animate(Clock::duration duration, std::function<void(double)> step) {
  return animations_.emplace_back(std::make_shared<Animation>(Animation{Clock::now(), duration, std::move(step)}));
}

void UIManager::Update(const engine::Input& input, engine::Size window) {
  forgetRemoved();
  if (autoResize_ && window != engine::Size{} && window != screen_) SetScreenSize(window);
  if (requests_->Layout) layOut();
  dispatchPointer(input);
  dispatchKeys(input);
  runAnimations();
  if (std::string due = dueTooltip(); due != tooltip_) {
    tooltip_ = std::move(due);
    MarkDirty();
  }
}

void UIManager::Draw(engine::Canvas canvas) {
  // First, so that a widget in motion can ask for the next frame as it is drawn.
  MarkClean();
  for (const ElementPtr& root : stacked()) root->Draw(canvas);
  if (!tooltip_.empty()) drawTooltip(canvas);
}

void UIManager::Process(const engine::Input& input, engine::Canvas canvas) {
  Update(input, canvas.Bounds().Extent());
  UpdateElementStates(input);
  HandleEvents(input);
  Draw(canvas);
}

// These three lists are copies that keep their elements alive, whatever a callback does to the tree.
UIManager::Elements UIManager::allElements() const {
  Elements all;
  for (const ElementPtr& root : roots_) collect(root, all);
  return all;
}

UIManager::Elements UIManager::stacked() const {
  Elements stack = roots_;
  std::ranges::stable_sort(stack, {}, [this](const ElementPtr& root) { return ZIndex(root); });
  return stack;
}

UIManager::Elements UIManager::pathAt(engine::Point point) const {
  Elements path;
  descend(stacked(), point, path);
  return path;
}

bool UIManager::holds(const ElementPtr& element) const {
  return element && std::ranges::count(allElements(), element) > 0;
}

void UIManager::forgetRemoved() {
  if (!holds(hovered_)) {
    hovered_ = nullptr;
    tooltip_.clear();
  }
  if (!holds(pressed_)) {
    pressed_ = nullptr;
    dragging_ = false;
  }
  if (focused_ && !holds(focused_)) dynamic_cast<Focusable&>(*std::exchange(focused_, nullptr)).SetFocused(false);
}

void UIManager::layOut() {
  UITextMeasurer measurer;
  const auto context = trellix::NewContextWithMeasurer(screen_.Width, screen_.Height, &measurer);
  for (const ElementPtr& root : Elements(roots_)) root->Calculate(context);
  requests_->Layout = false;
  MarkDirty();
}

void UIManager::runAnimations() {
  if (animations_.empty()) return;
  MarkDirty();
  const Clock::time_point now = Clock::now();
  const auto running = animations_;  // a step may start another
  std::erase_if(animations_, [&](const auto& animation) { return animation->Done(now); });
  for (const auto& animation : running) {
    const std::chrono::duration<double> elapsed = now - animation->Start;
    if (animation->Step) animation->Step(animation->Done(now) ? 1 : elapsed / animation->Duration);
  }
}

std::string UIManager::dueTooltip() const {
  const auto* provider = dynamic_cast<const TooltipProvider*>(hovered_.get());
  return provider && Clock::now() - hoverStart_ >= tooltipDelay_ ? provider->TooltipText() : std::string();
}

void UIManager::drawTooltip(engine::Canvas canvas) const {
  const engine::Rect text = tooltipTextBox(pointer_, MeasureText(tooltip_), screen_);
  const engine::Rect box = text.Inset(-TooltipPadding);
  canvas.FillRect(box, TooltipFill);
  canvas.FillRect({box.Left, box.Top, box.Right, box.Top + 1}, TooltipRule);
  DrawTextSprite(canvas, tooltip_, DefaultTextColor, text.TopLeft());
}

}  // namespace velqor::widgora
