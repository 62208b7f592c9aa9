/*
 * Tests alerts and questions drawn over the interface: what they copy, which input they take and
 * how they are answered. Dialogs are raised through the interface's context or by a click on the
 * message line, and need a Tick() before they can be clicked. Copies are read back from the real
 * Windows clipboard, which the tests therefore overwrite.
 */
#include <windows.h>

#include "base/text/text.h"
#include "platform/win/win.h"
#include "shell_test.h"
#include "support/import_hook.h"
#include "ui/shell/translations.h"

namespace velqor::ui {
namespace {

using namespace support;
using engine::Key;

class MessageDialog : public ShellTest {};

// The block belongs to the clipboard, so it is locked and copied but never freed. Without Unicode
// text the result is "(nothing)", which shows up plainly in a failed comparison.
std::string clipboardText() {
  EXPECT_TRUE(OpenClipboard(nullptr));
  const HANDLE block = GetClipboardData(CF_UNICODETEXT);
  const std::string text = block ? win::Narrow(static_cast<const wchar_t*>(GlobalLock(block))) : "(nothing)";
  GlobalUnlock(block);
  CloseClipboard();
  return text;
}

BOOL WINAPI refuseClipboard(HWND) { return FALSE; }

TEST_F(MessageDialog, AnAlertCopiesItsTextOrSaysWhyNot) {
  UIDriver& ui = open();
  bool closed = false;
  ui.Context().Alert({"Oops", "нет файла", {"a.qvp", "b.qvp"}, [&] { closed = true; }});
  ui.Tick();
  ui.Click("Copy");
  EXPECT_EQ(clipboardText(), "нет файла\na.qvp\nb.qvp");
  EXPECT_TRUE(ui.Shows("Oops") && ui.Shows("Error copied to clipboard."));

  // Hooked after clipboardText() has read the first copy, because that helper calls OpenClipboard
  // as well. The hook lasts to the end of the test.
  const ImportHook busy("OpenClipboard", refuseClipboard);
  ui.Click("Copy");
  EXPECT_TRUE(ui.Shows("Copy failed") && ui.Shows("OpenClipboard failed"));
  // Neither copying nor failing to copy counts as closing; the callback waits for "OK".
  EXPECT_FALSE(closed);
  ui.Click("OK");
  EXPECT_TRUE(closed && !ui.HasDialog());
}

// The message line can be read whole in an alert when it is an error, or too long to fit. Its copy says which it was.
TEST_F(MessageDialog, SaysWhetherItCopiedAnError) {
  // Forty repeats make the text too long for the line, so even a message of kind Info can be
  // opened.
  const std::string longMessage =
      "A message that is no error, " + text::Join(std::vector<std::string_view>(40, "but long"), " ") + ".";
  for (const std::string language : {"en", "ru", "de", "ja"}) {
    SCOPED_TRACE(language);
    ui_.reset();
    fixture_.Configure([&](config::Config& config) { config.Language = language; });
    UIDriver& ui = open();
    const struct {
      std::string Message;
      app::MessageKind Kind;
      std::string_view Said;
    } cases[] = {{"patch not found", app::MessageKind::Error, "Error copied to clipboard."},
                 {longMessage, app::MessageKind::Info, "Copied to clipboard."}};
    for (const auto& [message, kind, said] : cases) {
      fixture_.App().Notify(message, kind);
      ui.Tick();
      ui.Click({layout().Footer.Left + 100, layout().Footer.Center().Y});
      ui.Click(Translate(language, "Copy"));
      EXPECT_EQ(clipboardText(), message);
      EXPECT_TRUE(ui.Shows(Translate(language, said))) << said;
      // Translate returns an unknown text unchanged, so the check above would also pass with
      // English on the screen. Looking the key up rules that out.
      EXPECT_TRUE(language == "en" || Translations(language).contains(said)) << said;
      ui.Click(Translate(language, "OK"));
    }
  }
}

TEST_F(MessageDialog, AQuestionTakesAllInputAndIsAnsweredAtMostOnce) {
  UIDriver& ui = open();
  std::string answers;
  const auto ask = [&] {
    // The callbacks hold answers by reference and append a word each time, so a second answer to
    // the same question would show.
    ui.Context().Confirm({.OnConfirm = [&] { answers += "yes "; }, .OnCancel = [&] { answers += "no "; }});
    ui.Tick();
  };
  ui.Click("Filter patches");
  ask();
  // The pointer still rests on "Filter patches", which may not look clickable under the dialog.
  EXPECT_FALSE(ui.ShowsHand());
  ui.Click("Settings");
  EXPECT_EQ(ui.ScreenID(), "patches");
  ask();
  ui.Click("Confirm");
  ask();
  ui.Press(Key::Escape);
  // Three questions give two answers: the first one is followed by another before it gets any, and
  // neither of its callbacks runs.
  EXPECT_EQ(answers, "yes no ");
  EXPECT_FALSE(ui.HasDialog());
}

TEST_F(MessageDialog, KeepsItsButtonsInTheWindow) {
  UIDriver& ui = open();
  ui.Context().Confirm({.Title = "Many", .Details = std::vector<std::string>(200, "a detail")});
  ui.Tick();
  EXPECT_GE(ui.Find("Many").Top, 40);
  // With 200 details the list is cut, and the "..." that marks the cut must stay above the
  // buttons.
  EXPECT_LT(ui.Find("...").Bottom, ui.Find("Confirm").Top);
  ui.Click("Confirm");
  EXPECT_FALSE(ui.HasDialog());
}

}  // namespace
}  // namespace velqor::ui
