#pragma once

#include <optional>
#include <string>

#include "ui/core/context.h"
#include "ui/screens/patches/layout.h"
#include "ui/screens/patches/page.h"
#include "ui/screens/patches/rows.h"
#include "ui/widgets/button.h"
#include "ui/widgets/scrollbar.h"

namespace velqor::ui::screens {

// The right half of the patches screen: the details or the changelog of one row, and the buttons that act on it.
class DetailPane {
 public:
  // Lays the pane out for a row, or for none. With an empty rectangle the pane shows nothing and takes no input.
  void Show(const core::Context& context, engine::Rect pane, SharedRow row);

  // Returns to the top of the details, as for another row.
  void Rewind();

  bool ShowsChangelog() const { return showChangelog_ && row_; }

  // Tells whether the scrollbar takes this input for itself.
  bool UpdateScrollbar(const engine::Input& input, widgets::ClickGuard& guard);
  bool Dragging() const { return drag_.Active; }
  void CancelDrag() { drag_.Active = false; }

  // The keys that open, close and scroll the changelog.
  void UpdateKeys(const core::Context& context, const engine::Input& input);
  void UpdateWheel(const engine::Input& input);
  void UpdateButtons(core::Context& context, const engine::Input& input);

  void Draw(Painter paint, const core::Context& context) const;

 private:
  // All that the page depends on.
  struct PageSource {
    SharedRow Row;
    bool Changelog = false;
    int Width = 0;
    std::string Language;

    bool operator==(const PageSource&) const = default;
  };

  void refreshPage(const core::Context& context);
  void toggleChangelog(const core::Context& context);
  void scrollChangelog(const engine::Input& input);
  void scrollTo(double offset);
  int scroll() const { return static_cast<int>(scroll_); }
  int pageHeight() const { return page_ ? page_->Height() : 0; }
  widgets::Scrollbar scrollbar() const;
  void prepareButtons(const core::Context& context);

  SharedRow row_;
  DetailLayout layout_;
  bool showChangelog_ = false;
  std::optional<Page> page_;
  PageSource pageSource_;
  double scroll_ = 0;  // a wheel may turn by less than a pixel
  widgets::ScrollbarDrag drag_;

  std::string actionKey_;  // what the action and rollback buttons were made for
  widgets::Button actionButton_;
  widgets::Button rollbackButton_;
  widgets::Button changelogButton_{.Style = widgets::ButtonSecondary};
  widgets::Button readmeButton_{.Style = widgets::ButtonSecondary, .Icon = widgets::IconDocument};
  widgets::Button iniButton_{.Style = widgets::ButtonSecondary, .Icon = widgets::IconSliders};
};

}  // namespace velqor::ui::screens
