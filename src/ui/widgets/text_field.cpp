#include "ui/widgets/text_field.h"

#include <vector>

#include "base/text/text.h"
#include "base/text/utf8.h"
#include "ui/widgets/drawing.h"

namespace velqor::ui::widgets {
namespace {

constexpr int TextSize = 16;
constexpr int Padding = 12;
constexpr int MaxCaretHeight = 16;
constexpr int CaretMargin = 3;

// The edits of one update.
struct Editor {
  std::string& Text;
  size_t& Caret;
  std::vector<std::string> Versions{};  // the text after each of them
  TextField::Outcome Outcome{};

  void Type(std::u32string_view codes) {
    if (codes.empty()) return;
    size_t length = text::ToUTF32(Text).size();
    for (const char32_t code : codes) {
      if (text::IsControl(code) || length >= TextField::MaxCharacters) continue;
      Replace(Caret, 0, text::FromUTF32({&code, 1}));
      ++length;
      Outcome.Changed = true;
    }
  }

  void Press(Key key) {
    const size_t before = text::LastCharacter(std::string_view(Text).substr(0, Caret)).Size;
    const size_t after = text::FirstCharacter(std::string_view(Text).substr(Caret)).Size;
    switch (key) {
      case Key::Left: Caret -= before; break;
      case Key::Right: Caret += after; break;
      case Key::Home: Caret = 0; break;
      case Key::End: Caret = Text.size(); break;
      case Key::Backspace: Replace(Caret - before, before, ""); break;
      case Key::Delete: Replace(Caret, after, ""); break;
      case Key::Enter:
      case Key::KeypadEnter: Outcome.Submitted = true; break;
      default: return;
    }
    Outcome.Changed = true;
  }

  void Replace(size_t start, size_t size, std::string_view inserted) {
    if (size == 0 && inserted.empty()) return;
    Versions.push_back(Text.replace(start, size, inserted));
    Caret = start + inserted.size();
  }
};

// The owner may have assigned another text since the caret was placed.
size_t atCharacterBoundary(std::string_view text, size_t caret) {
  std::string_view rest = text;
  while (!rest.empty() && text.size() - rest.size() < caret) text::TakeCharacter(rest);
  return text.size() - rest.size();
}

// Before the first character whose middle is not left of `x`, which counts from the start of the text.
size_t caretAt(std::string_view text, int x, const engine::Face& face) {
  engine::Face::Pen pen;
  for (std::string_view rest = text; !rest.empty();) {
    const size_t index = text.size() - rest.size();
    const engine::Face::Pen next = face.After(pen, text::TakeCharacter(rest));
    if (pen.X + (next.X - pen.X) / 2 >= engine::ToFixed(x)) return index;
    pen = next;
  }
  return text.size();
}

struct View {
  int Scroll = 0;
  int CaretX = 0;  // from the left of the text area
};

// Scrolls as little as keeps the caret inside, and never leaves room after the end of a text that is scrolled.
View viewOf(const TextField& field, size_t caret, int scroll, const engine::Face& face) {
  const int travel = field.Rect.Width() - 2 * Padding - 1;
  if (!field.Focused || travel < 0) return {};
  const std::string_view text = field.Text;
  const int caretX = engine::Round(face.Width(text.substr(0, atCharacterBoundary(text, caret))));
  scroll = std::max(0, std::min(scroll, engine::Round(face.Width(text)) - travel));
  scroll = std::clamp(scroll, caretX - travel, caretX);
  return {scroll, caretX - scroll};
}

}  // namespace

void TextField::SetText(std::string_view text) {
  SetTextSilent(text);
  state_.caret = Text.size();
  state_.scroll = 0;
  if (const auto onChange = OnChange) onChange(std::string(Text));
}

void TextField::SetTextSilent(std::string_view text) {
  if (Text == text) return;
  Text = text;
  state_.caret = Text.size();
  state_.scroll = 0;
}

std::string TextField::Trimmed() const { return std::string(text::Trim(Text)); }

void TextField::Blur() {
  Focused = false;
  state_.scroll = 0;
}

TextField::Outcome TextField::Update(const Input& input, const theme::Theme& theme, ClickGuard& guard,
                                     std::string_view what) {
  const bool pressedInside = input.MouseJustDown && Hovered(input);
  if (pressedInside && !guard.Allows(what, Rect)) return {};
  if (!Focused && !pressedInside) return {};
  if (input.MouseJustDown && !pressedInside) {
    Blur();
    return {.Changed = true};
  }

  const auto face = theme.Face(TextSize);
  const auto scroll = [&] { return viewOf(*this, state_.caret, state_.scroll, *face).Scroll; };
  state_.caret = pressedInside ? caretAt(Text, input.MouseX - Rect.Left - Padding + scroll(), *face)
                               : atCharacterBoundary(Text, state_.caret);
  Focus();

  Editor editor{.Text = Text, .Caret = state_.caret, .Outcome = {.Changed = pressedInside}};
  editor.Type(input.Chars);
  for (const Key key : input.Keys) editor.Press(key);
  state_.scroll = scroll();

  if (const auto onChange = OnChange) {
    for (const std::string& version : editor.Versions) onChange(version);
  }
  return editor.Outcome;
}

void TextField::Draw(engine::Canvas canvas, const theme::Theme& theme) const {
  Panel(canvas, Rect, ColorPanel, Focused ? ColorAccent : ColorBorder);
  const engine::Rect area = Rect.Inset(Padding, 0);
  if (area.Empty()) return;
  canvas = canvas.Clipped(area);

  const auto face = theme.Face(TextSize);
  const View view = viewOf(*this, state_.caret, state_.scroll, *face);
  const int top = area.Top + (area.Height() - engine::Ceil(face->Metrics().Height)) / 2;
  const engine::Point pen{area.Left - view.Scroll, top + engine::Ceil(face->Metrics().Ascent)};
  const bool hint = Text.empty() && !Focused;
  canvas.DrawText(*face, hint ? Placeholder : Text, pen, hint ? ColorTextMuted : ColorText);

  if (!Focused) return;
  const int height = std::min(area.Height() - 2 * CaretMargin, MaxCaretHeight);
  canvas.FillRect(engine::Rect::At(area.Left + view.CaretX, area.Top + (area.Height() - height) / 2, 1, height),
                  ColorAccent);
}

}  // namespace velqor::ui::widgets
