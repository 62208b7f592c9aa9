/*
 * Lets the user view, compare, install and open the INI files of a patch. Load reads the installed
 * file at once and requests the catalog's, which Update then polls for until it arrives in file_.
 * What is shown lives in preview_ and diff_, with status_ as the line above it. Each update takes
 * in the catalog result, passes input to the view, recomputes the buttons and only then lets them
 * act. Alerts and questions replace the dialog and later show the same object again.
 */
#include <memory>
#include <optional>
#include <utility>

#include "app/catalog_ini.h"
#include "base/errors/result.h"
#include "base/io/io.h"
#include "base/path/path.h"
#include "ui/core/controls.h"
#include "ui/core/dialog.h"
#include "ui/core/painter.h"
#include "ui/documents/documents.h"
#include "ui/documents/ini_text.h"
#include "ui/documents/panel.h"

namespace velqor::ui::documents {
namespace {

using core::Context;
using engine::Rect;
using namespace widgets;

constexpr core::TextStyle StatusStyle{14, ColorTextSecondary};
constexpr int ButtonCount = 4;
constexpr int ButtonGap = 10;
constexpr int ArrowsWidth = 84;  // what they take from the title
constexpr engine::Size ArrowSize{34, 30};

// Fits a status line, and arrows if there are several paths, into the common panel by taking room
// from its title and view.
struct INILayout : PanelLayout {
  INILayout(Rect window, bool arrows) : PanelLayout(window) {
    if (arrows) Title.Right -= ArrowsWidth;
    // With 34-wide arrows, this one spans Right - 100 to Right - 66 and the next Right - 62 to
    // Right - 28, a gap of 4.
    Previous = Rect::At({Panel.Right - 100, Panel.Top + 18}, ArrowSize);
    Next = Rect::At({Panel.Right - 62, Panel.Top + 18}, ArrowSize);
    Status = {View.Left, Panel.Top + 54, View.Right, Panel.Top + 82};
    // The view gives up its top to the status line, so the two never overlap.
    View.Top = Status.Bottom;
  }

  Rect ButtonRect(int index) const {
    // Rounds down: a row 633 wide gives (633 - 30) / 4 = 150 for each button, and the 3 spare
    // pixels stay at the right end.
    const int width = (Buttons.Width() - (ButtonCount - 1) * ButtonGap) / ButtonCount;
    return Rect::At(Buttons.Left + index * (width + ButtonGap), Buttons.Top, width, Buttons.Height());
  }

  Rect Previous;
  Rect Next;
  Rect Status;
};

// Shows the installed and the catalog's version of a patch's INI files, one path at a time.
class INIDialog final : public core::Dialog {
 public:
  INIDialog(std::string patchID, std::vector<std::string> paths)
      : patchID_(std::move(patchID)), paths_(std::move(paths)) {
    // next_.Visible also tells Update and Draw whether the layout needs room for arrows.
    previous_.Visible = next_.Visible = paths_.size() > 1;
  }

  void Load(Context& context, size_t index);
  void Update(Context& context, const Input& input) override;
  void Draw(engine::Canvas canvas, const Context& context) override;
  Rect Place(const Context& context) const override { return PanelLayout(context.Window()).Panel; }

 private:
  void loadInstalled(const Context& context);
  void receiveCatalog(const Context& context);
  void showCatalogAlone(const Context& context);
  void showUnreadable(const Context& context, const Error& error);
  void showLoadError(const Context& context, const Error& error);

  void refreshButtons(const Context& context);
  void updateButtons(Context& context, const INILayout& layout, const Input& input);

  void toggleComparison(Context& context);
  void install(Context& context, bool replace);
  void showInstalled();  // the catalog's text, which the file now holds
  void askToReplace(Context& context);
  void openAsFile(Context& context);
  void close(Context& context);

  // An alert or a question takes this dialog's place, and brings it back unchanged.
  std::function<void()> restorer(Context& context);
  void alert(Context& context, std::string title, const Error& error);

  // The comparison wins while there is one. Both are empty when no file is installed and the
  // catalog's is still awaited.
  std::optional<ReadmeView>& view() { return diff_ ? diff_ : preview_; }
  std::string defaultLabel(const Context& context) const;
  std::string statusLine(const Context& context) const;

  std::string patchID_;
  std::vector<std::string> paths_;
  size_t index_ = 0;
  // Set from a successful request until its result is taken; meanwhile the arrows are disabled, so
  // no second request starts.
  std::optional<app::PendingINI> pending_;
  // Comparing, installing and opening dereference this unchecked. They rely on refreshButtons
  // disabling their buttons while it is empty.
  std::optional<app::CatalogINI> file_;
  // Holds a single text: the installed INI, the catalog's, or the message of an error that left
  // nothing else to show.
  std::optional<ReadmeView> preview_;
  std::optional<ReadmeView> diff_;
  // False also when the installed file exists but could not be read.
  bool installed_ = false;
  std::string status_;

  Button compare_{.Style = ButtonSecondary};
  Button install_{.Style = ButtonSecondary};
  Button open_{.Style = ButtonSecondary};
  Button close_{.Style = ButtonPrimary};
  Button previous_{.Text = "<", .Style = ButtonSecondary};
  Button next_{.Text = ">", .Style = ButtonSecondary};
};

void INIDialog::Load(Context& context, size_t index) {
  index_ = index;
  file_.reset();
  preview_.reset();
  diff_.reset();
  // Must precede the request: showLoadError looks at preview_ and adds to status_, which are both
  // set here.
  loadInstalled(context);
  if (const auto pending = context.App.LoadCatalogINI(patchID_, paths_[index_])) {
    pending_ = *pending;
  } else {
    showLoadError(context, pending.error());
  }
  context.MarkDirty();
}

void INIDialog::loadInstalled(const Context& context) {
  const Result<std::string> bytes = context.App.ReadInstalledINI(paths_[index_]);
  installed_ = bytes.has_value();
  if (bytes) {
    preview_.emplace(INIPreview(*bytes));
    status_ = context.T("Installed INI");
  } else if (bytes.error().Is(io::ErrNotExist)) {
    // A missing file is no error. preview_ stays empty, which later makes receiveCatalog show the
    // catalog's text by itself.
    status_ = context.T("Loading catalog INI");
  } else {
    showUnreadable(context, bytes.error());
  }
}

void INIDialog::receiveCatalog(const Context& context) {
  std::optional<app::INIResult> result = pending_ ? pending_->Poll() : std::nullopt;
  // Nothing has arrived yet; the next update asks again.
  if (!result) return;
  pending_.reset();
  // The outer optional says whether there is an answer, the inner result whether it is a file or
  // an error.
  if (!*result) return showLoadError(context, result->error());
  file_ = std::move(**result);
  // An installed text or a read error already on view stays there; the catalog's text then only
  // serves the buttons.
  if (!preview_) showCatalogAlone(context);
}

// Needs file_. Also used when the installed file turns out to be gone at the moment of comparing.
void INIDialog::showCatalogAlone(const Context& context) {
  installed_ = false;
  preview_.emplace(INIPreview(file_->Catalog));
  status_ = fmt::format("{} · {}", defaultLabel(context), context.T("No installed INI to compare."));
}

void INIDialog::showUnreadable(const Context& context, const Error& error) {
  // The error takes the place of the document, so it is translated here; no Alert does it.
  preview_.emplace(INIPreview(context.T(error.Text())));
  status_ = context.T("Cannot open INI");
}

void INIDialog::showLoadError(const Context& context, const Error& error) {
  if (!preview_) return showUnreadable(context, error);
  // Keeps the text on view and extends its status, as in "Installed INI · Cannot load catalog INI:
  // ...".
  status_ += fmt::format(" · {}: {}", context.T("Cannot load catalog INI"), context.T(error.Text()));
}

void INIDialog::Update(Context& context, const Input& input) {
  if (input.JustPressed(Key::Escape)) return close(context);
  // Comes before the view and the buttons, so that a file arriving now is shown and can be used in
  // this same frame.
  receiveCatalog(context);
  const INILayout layout(context.Window(), next_.Visible);
  const Input rest = view() ? UpdateView(context, *view(), layout.View, input) : input;
  // Has to run before updateButtons, whose actions depend on the Disabled flags set here.
  refreshButtons(context);
  updateButtons(context, layout, rest);
}

void INIDialog::refreshButtons(const Context& context) {
  const app::Snapshot& state = context.Snapshot;
  compare_.Text = context.T(diff_ ? "Show installed INI" : "Compare");
  install_.Text = context.T(installed_ ? "Restore default" : "Install");
  open_.Text = context.T("Open as file");
  close_.Text = context.T("Close");
  compare_.Disabled = !file_ || !installed_;
  // Worked out anew in each update, since the game or a task may start while the dialog is open.
  install_.Disabled = !file_ || !state.Game.Found || state.Game.Running || state.Task.Active;
  open_.Disabled = !file_;
  previous_.Disabled = pending_ || index_ == 0;
  // Adding to the index avoids subtracting from an unsigned size. With three paths, index 2 gives
  // 3 == 3 and disables the arrow.
  next_.Disabled = pending_ || index_ + 1 == paths_.size();
}

void INIDialog::updateButtons(Context& context, const INILayout& layout, const Input& input) {
  // Has to run for every button in each update, as it also sets the bounds that Draw uses.
  const auto clicked = [&](Button& button, Rect rect) { return core::UpdateButton(context, button, rect, input); };
  if (clicked(compare_, layout.ButtonRect(0))) toggleComparison(context);
  if (clicked(install_, layout.ButtonRect(1))) install(context, false);
  if (clicked(open_, layout.ButtonRect(2))) openAsFile(context);
  if (clicked(close_, layout.ButtonRect(3))) close(context);
  // Relies on the arrow being disabled at index 0, where the subtraction would wrap around.
  if (clicked(previous_, layout.Previous)) Load(context, index_ - 1);
  if (clicked(next_, layout.Next)) Load(context, index_ + 1);
}

void INIDialog::toggleComparison(Context& context) {
  if (diff_) return diff_.reset();
  // Read afresh, because the file may have changed since Load. The preview is renewed too, so
  // leaving the comparison shows the same text that was compared.
  const Result<std::string> bytes = file_->ReadInstalled();
  if (bytes) {
    preview_.emplace(INIPreview(*bytes));
    diff_.emplace(INIComparison(*bytes, file_->Catalog));
  } else if (bytes.error().Is(io::ErrNotExist)) {
    showCatalogAlone(context);
  } else {
    alert(context, "Cannot compare INI", bytes.error());
  }
}

// Tries without replacing first. If a file is in the way, askToReplace puts the question and calls
// this again with `replace` set.
void INIDialog::install(Context& context, bool replace) {
  const Result<std::string> backup = context.App.InstallCatalogINI(*file_, replace);
  // An unchanged file is reported as an error too, so it must be picked out before the general
  // failure below.
  if (backup.Is(app::ErrINIUnchanged)) {
    showInstalled();
    status_ = context.T(file_->BuiltIn ? "The file already holds the default INI."
                                       : "The file already holds the catalog INI.");
    return;
  }
  if (!backup) {
    // Asks only on the first attempt; once the user has agreed, the same error ends in an alert
    // instead of another question.
    const bool inTheWay = !replace && backup.error().Is(app::ErrInstalledINIExists);
    return inTheWay ? askToReplace(context) : alert(context, "Cannot install INI", backup.error());
  }
  showInstalled();
  status_ = context.T(file_->BuiltIn ? "Default INI installed." : "Catalog INI installed.");
  // An empty path means there is no backup to name; otherwise only the last part of the path is
  // shown.
  if (!backup->empty()) status_ += fmt::format(" {} {}", context.T("Backup:"), path::Base(*backup));
}

void INIDialog::showInstalled() {
  installed_ = true;
  preview_.emplace(INIPreview(file_->Catalog));
  // Both sides now hold the same text; without a comparison, view() falls back to the preview.
  diff_.reset();
}

void INIDialog::askToReplace(Context& context) {
  // The refusal proved that a file is there, so the button reads "Restore default" even after a
  // cancel.
  installed_ = true;
  const auto restore = restorer(context);  // it also keeps this dialog alive
  const auto overwrite = [this, &context, restore] {
    // Must come before installing. A failure there opens an alert, which a later restore would
    // replace with this dialog.
    restore();
    install(context, true);
  };
  context.Confirm({.Title = "Replace installed INI?",
                   .Message = "The current file will be saved as .ini.bkp before replacement.",
                   .Details = {paths_[index_]},
                   .ConfirmLabel = "Overwrite",
                   .OnConfirm = overwrite,
                   .OnCancel = restore});
}

void INIDialog::openAsFile(Context& context) {
  if (const Status opened = context.App.OpenCatalogINI(*file_); !opened) {
    alert(context, "Cannot open INI", opened.error());
  }
}

// Once the INI has arrived, whatever task runs is not ours to cancel.
void INIDialog::close(Context& context) {
  // Escape gets here before receiveCatalog, so the result may have arrived untaken; polling again
  // tells that from a load still running.
  if (pending_ && !pending_->Poll()) context.App.CancelTask();
  context.CloseDialog();
}

std::function<void()> INIDialog::restorer(Context& context) {
  // Holding `self` keeps the dialog and its state alive while another is shown. This needs an
  // object owned by a shared_ptr, as ShowINI makes it.
  return [&context, self = shared_from_this()] { context.ShowDialog(self); };
}

void INIDialog::alert(Context& context, std::string title, const Error& error) {
  // The texts go in untranslated, since an alert translates its title and message itself.
  context.Alert({.Title = std::move(title), .Message = error.Text(), .OnClose = restorer(context)});
}

std::string INIDialog::defaultLabel(const Context& context) const {
  return context.T(file_->BuiltIn ? "Default INI" : "Catalog INI");
}

std::string INIDialog::statusLine(const Context& context) const {
  // During a comparison the line is a legend for the two sides; status_ is kept and returns
  // afterwards.
  return diff_ ? fmt::format("- {}    /    + {}", context.T("Installed INI"), defaultLabel(context)) : status_;
}

void INIDialog::Draw(engine::Canvas canvas, const Context& context) {
  const core::Painter paint{canvas, context.Theme};
  // Takes the same arguments as in Update, so the view is drawn where it received its input.
  const INILayout layout(context.Window(), next_.Visible);
  core::DrawDialogFrame(canvas, layout.Panel);
  core::DrawDialogTitle(canvas, context.Theme, paths_[index_], layout.Title);
  paint.Left(statusLine(context), layout.Status.TopLeft(), layout.Status.Width(), StatusStyle);
  if (view()) {
    view()->Draw(canvas, context.Theme, layout.View);
  } else {
    DrawEmptyView(canvas, layout.View);
  }
  paint.Widgets(previous_, next_, compare_, install_, open_, close_);
}

}  // namespace

void ShowINI(Context& context, std::string patchID, std::vector<std::string> paths) {
  // Guarantees at least one path, which paths_[index_] and the arrow checks depend on.
  if (paths.empty()) return;
  const auto dialog = std::make_shared<INIDialog>(std::move(patchID), std::move(paths));
  context.ShowDialog(dialog);
  dialog->Load(context, 0);
}

}  // namespace velqor::ui::documents
