/*
 * Shows a long text in a scrollable panel with a close button and an optional second one. The Show
 * functions turn their source into blocks and pass them to showDocument, which opens a
 * DocumentDialog. In each update the view gets the input first, and the buttons get what it
 * returns.
 */
#include <memory>
#include <utility>

#include "base/text/text.h"
#include "ui/core/controls.h"
#include "ui/core/dialog.h"
#include "ui/documents/documents.h"
#include "ui/documents/panel.h"
#include "ui/documents/readme.h"
#include "ui/releasenotice/releasenotice.h"

namespace velqor::ui::documents {
namespace {

using engine::Rect;
using namespace widgets;

constexpr int CloseWidth = 120;
constexpr int ExtraWidth = 200;

Rect closeRect(Rect row) { return {row.Right - CloseWidth, row.Top, row.Right, row.Bottom}; }
// Starts at the opposite end from the close button; the two stay apart while the row is at least
// 320 wide.
Rect extraRect(Rect row) { return {row.Left, row.Top, row.Left + ExtraWidth, row.Bottom}; }

class DocumentDialog final : public core::Dialog {
 public:
  DocumentDialog(const core::Context& context, std::string_view title, Blocks blocks, Button extra)
      : title_(context.T(title)),
        view_(std::move(blocks)),
        close_{.Text = context.T("Close")},
        extra_(std::move(extra)) {}

  void Update(core::Context& context, const Input& input) override {
    if (input.JustPressed(Key::Escape)) return context.CloseDialog();
    const PanelLayout layout(context.Window());
    const Input rest = UpdateView(context, view_, layout.View, input);
    // Closing does not end this update: the dialog stays alive until it returns, so the next line
    // may still use its members.
    if (core::UpdateButton(context, close_, closeRect(layout.Buttons), rest)) context.CloseDialog();
    // The result is dropped because this button acts through its OnClick.
    core::UpdateButton(context, extra_, extraRect(layout.Buttons), rest);
  }

  Rect Place(const core::Context& context) const override { return PanelLayout(context.Window()).Panel; }

  void Draw(engine::Canvas canvas, const core::Context& context) override {
    const PanelLayout layout(context.Window());
    core::DrawDialogFrame(canvas, layout.Panel);
    core::DrawDialogTitle(canvas, context.Theme, title_, layout.Title);
    view_.Draw(canvas, context.Theme, layout.View);
    // The buttons are drawn at the bounds that the preceding Update gave them.
    close_.Draw(canvas, context.Theme);
    extra_.Draw(canvas, context.Theme);
  }

 private:
  std::string title_;
  ReadmeView view_;
  Button close_;
  Button extra_;
};

void showDocument(core::Context& context, std::string_view title, Blocks blocks, Button extra = {.Visible = false}) {
  context.ShowDialog(std::make_shared<DocumentDialog>(context, title, std::move(blocks), std::move(extra)));
}

}  // namespace

void ShowReadme(core::Context& context, std::string markdown) {
  // Has to be parsed before the lambda below moves the markdown away. The blocks own their text,
  // so they do not depend on it.
  Blocks blocks = ParseReadme(markdown);
  auto open = [&context, markdown = std::move(markdown)] {
    context.Succeeded(context.App.OpenReadme(markdown), "Cannot open README");
  };
  showDocument(context, "README", std::move(blocks),
               {.Text = context.T("Open as file"), .Style = ButtonSecondary, .OnClick = std::move(open)});
}

bool HasNotices() { return !releasenotice::Text().empty(); }

void ShowNotices(core::Context& context) {
  // A line feed alone ends a line in a span, so a CR left in would become part of the text.
  const std::string notices = text::ReplaceAll(releasenotice::Text(), "\r\n", "\n");
  showDocument(context, "Third-party notices", CodeDocument({ReadmeSpan(notices, {ColorText})}));
}

}  // namespace velqor::ui::documents
