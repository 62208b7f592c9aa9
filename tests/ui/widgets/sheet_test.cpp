// Draws every widget in each of its states, for people to look at: pictures/widgets.png in the build folder.

#include "gestures.h"
#include "support/images/images.h"
#include "toolkit/widgora/button.h"
#include "toolkit/widgora/progress_bar.h"
#include "ui/widgets/button.h"
#include "ui/widgets/combo_box.h"
#include "ui/widgets/drawing.h"
#include "ui/widgets/scrollbar.h"
#include "ui/widgets/selectable_list.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/toggle.h"

namespace velqor::ui::widgets {
namespace {

using engine::Canvas;
using engine::Rect;

const std::vector<std::string> Words{"Check for Updates", "Проверить обновления", "更新を確認", "Größe ändern"};

enum State { Idle, Hovered, Pressed, Disabled };
constexpr State States[] = {Idle, Hovered, Pressed, Disabled};

Input inputFor(State state, Rect rect) {
  const auto [x, y] = rect.Center();
  return state == Hovered ? PointAt(x, y) : state == Pressed ? PressAt(x, y) : Input{};
}

class Sheet : public testing::Test {
 protected:
  Sheet() { Canvas(sheet_).Fill(ColorInk); }

  void newRow(int height) { next_ = Rect::At(0, next_.Bottom + Gap, 0, height); }

  // Has a widget drawn into the next place of the row. It must show there, and not spill into the gap after it.
  void cell(int width, const std::function<void(Canvas, Rect)>& draw) {
    next_ = Rect::At(next_.Right + Gap, next_.Top, width, next_.Height());
    engine::Image alone(sheet_.Extent());
    draw(alone, next_);
    const Rect painted = alone.PaintedArea();
    EXPECT_FALSE(painted.Empty());
    EXPECT_EQ(painted.Intersect(next_.Inset(-2)), painted);
    Canvas(sheet_).DrawImage(alone, {});
  }

  void buttons();
  void fields();
  void switches();
  void lists();
  void marks();

  static constexpr int Gap = 12;
  const theme::Theme& theme_ = SharedTheme();
  engine::Image sheet_{{892, 562}};
  Rect next_;
};

void Sheet::buttons() {
  for (const int style : {0, 1, 2, 3}) {
    newRow(36);
    for (const Icon icon : {IconNone, Icon{style + 1}}) {
      for (const State state : States) {
        cell(icon == IconNone ? 160 : 36, [&](Canvas canvas, Rect rect) {
          Button button{.Text = Words[(style + state) % 4], .Style = ButtonStyle{style}, .Icon = icon, .Rect = rect};
          button.Disabled = state == Disabled;
          button.Update(inputFor(state, rect));
          button.Draw(canvas, theme_);
        });
      }
    }
  }
}

void Sheet::fields() {
  newRow(38);
  for (const auto& [text, focused] : {std::pair("", false),
                                      {"", true},
                                      {"C:\\Игры\\レース", true},
                                      {"A text that is far too long to fit", false},
                                      {"A text that is far too long to fit", true}}) {
    cell(164, [&](Canvas canvas, Rect rect) {
      TextField field{.Rect = rect, .Placeholder = "Filter patches", .Focused = focused};
      field.SetText(text);
      field.Draw(canvas, theme_);
    });
  }
}

void Sheet::switches() {
  newRow(22);
  for (const bool on : {false, true}) {
    for (const State state : {Idle, Hovered, Disabled}) {
      cell(44, [&](Canvas canvas, Rect rect) {
        Toggle toggle{.Rect = rect, .On = on, .Disabled = state == Disabled};
        ClickGuard guard;
        toggle.Update(inputFor(state, rect), guard, "switch");
        toggle.Draw(canvas);
      });
    }
  }
  for (const auto style : {widgora::ToggleSwitch, widgora::ToggleIndicator}) {
    for (const int state : {0, 1, 2}) {
      cell(44, [&](Canvas canvas, Rect rect) {
        widgora::Toggle toggle;
        toggle.WithStyle(style).WithOn(state > 0).SetBounds(rect);
        toggle.SetFocused(state == 2);
        toggle.Draw(canvas);
      });
    }
  }
}

void Sheet::lists() {
  newRow(120);
  for (const bool open : {false, true}) {
    cell(150, [&](Canvas canvas, Rect rect) {
      ComboBox combo{.Rect = Rect::At(rect.TopLeft(), {150, 30}), .Value = open ? "2" : "1", .Open = open};
      combo.Options = {{"0", Words[0]}, {"1", Words[1]}, {"2", Words[2]}};
      ClickGuard guard;
      combo.Update(PointAt(rect.Left, rect.Top + 35), guard, "combo");
      combo.Draw(canvas, theme_);
    });
  }
  cell(250, [&](Canvas canvas, Rect rect) {
    SelectableList list{.Rect = rect, .ItemCount = 10, .Selected = 4, .RowHeight = 34};
    list.RowRenderer = [&](Canvas target, int index, Rect row, bool selected, bool hovered) {
      Panel(target, row, selected ? ColorAccentDim : hovered ? ColorSurfaceHover : ColorPanel);
      Divider(target, {row.Left, row.Bottom - 1}, row.Width(), ColorTrack);
      theme_.Draw(target, Words[index % 4], row.Left + 10, row.Top + 8, 14, ColorText);
    };
    list.Update(inputFor(Hovered, rect));
    list.Draw(canvas);
    const Scrollbar bar({rect.Right - 8, rect.Top + 2, rect.Right - 1, rect.Bottom - 2}, rect.Height(), 340, 28);
    bar.Draw(canvas, list.ScrollOffset(), ColorTrack, ColorAccent);
  });
  cell(250, [&](Canvas canvas, Rect rect) {
    widgora::SelectableList list(Words);
    list.SetBounds(rect);
    list.SetFocused(true);
    list.HandleMouseEvent({.LocalY = 60});
    list.Draw(canvas);
  });
}

void Sheet::marks() {
  newRow(BadgeHeight);
  const std::pair<engine::Color, engine::Color> tones[] = {{ColorSuccess, ColorSuccessDim},
                                                           {ColorWarning, ColorWarningDim},
                                                           {ColorInfo, ColorInfoDim},
                                                           {ColorDanger, ColorDangerDim}};
  for (size_t i = 0; i < std::size(tones); ++i) {
    cell(8, [&](Canvas canvas, Rect rect) { Dot(canvas, rect.Center(), tones[i].first); });
    cell(180, [&](Canvas canvas, Rect rect) {
      Badge(canvas, theme_, rect.Left, rect.Top, Words[i], tones[i].first, tones[i].second);
    });
  }
  newRow(8);
  for (const double fraction : {0.0, 0.4, 1.0, -1.0}) {
    cell(200, [&](Canvas canvas, Rect rect) { ProgressBar(canvas, rect, fraction); });
  }
  newRow(32);
  for (const std::string& word : Words) {
    cell(200, [&](Canvas canvas, Rect rect) { DrawTooltip(canvas, theme_, word, rect.Moved({0, rect.Height()})); });
  }
  newRow(32);
  for (const State state : {Idle, Hovered, Pressed}) {
    cell(220, [&](Canvas canvas, Rect rect) {
      widgora::Button button(Words[state]);
      button.SetBounds(rect);
      button.SetState(static_cast<trellix::ButtonState>(state));
      button.Draw(canvas);
    });
  }
  cell(140, [&](Canvas canvas, Rect rect) {
    widgora::ProgressBar bar;
    bar.WithShowPercent(true).SetBounds(rect);
    bar.SetValue(0.625);
    bar.Draw(canvas);
  });
}

TEST_F(Sheet, ShowsEveryWidgetWithinItsRectangle) {
  widgora::SetFont(theme_.Face(16));
  buttons();
  fields();
  switches();
  lists();
  marks();
  support::SavePNG(sheet_, "widgets");
}

}  // namespace
}  // namespace velqor::ui::widgets
