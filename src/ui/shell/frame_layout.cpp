#include "ui/shell/frame_layout.h"

namespace velqor::ui {
namespace {

using engine::Rect;

constexpr int WideWindow = 1080;
constexpr int WideSidebar = 212;
constexpr int NarrowSidebar = 184;
constexpr int SidebarMargin = 12;
constexpr int HeaderHeight = 66;
constexpr int FooterHeight = 38;

constexpr int NavTop = 80;
constexpr int NavHeight = 42;
constexpr int NavPitch = 46;

}  // namespace

FrameLayout::FrameLayout(engine::Size window) {
  const auto [right, bottom] = window;
  const int left = right >= WideWindow ? WideSidebar : NarrowSidebar;

  Sidebar = {0, 0, left, bottom};
  LauncherUpdate = {SidebarMargin, bottom - 140, left - SidebarMargin, bottom - 102};
  Support = {SidebarMargin, bottom - 88, left - SidebarMargin, bottom - 50};

  Header = {left, 0, right, HeaderHeight};
  Cover = Rect::At(left + 20, 7, 52, 52);
  Check = Rect::At(right - 412, 15, 180, 36);
  Launch = Rect::At(right - 222, 15, 204, 36);
  ProfileArea = {Cover.Left, 0, std::min(left + 500, Check.Left - 14), Cover.Bottom};

  Content = {left, HeaderHeight, right, bottom - FooterHeight};

  Footer = {left, Content.Bottom, right, bottom};
  Cancel = Rect::At(right - 106, bottom - 31, 88, 24);
}

Rect FrameLayout::Nav(int index) const {
  return Rect::At(SidebarMargin, NavTop + index * NavPitch, Sidebar.Width() - 2 * SidebarMargin, NavHeight);
}

}  // namespace velqor::ui
