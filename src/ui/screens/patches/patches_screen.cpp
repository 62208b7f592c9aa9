#include "ui/core/controls.h"
#include "ui/screens/patches/actions.h"
#include "ui/screens/patches/detail_pane.h"
#include "ui/screens/patches/list_pane.h"
#include "ui/screens/screens.h"

namespace velqor::ui::screens {
namespace {

using core::Context;
using engine::Input;
using engine::Key;

// The list of patches beside the details of the selected one. All it does itself is decide who gets which input.
class PatchesScreen final : public core::Screen {
 public:
  std::string_view ID() const override { return core::PatchesScreenID; }
  std::string_view Title() const override { return "Patches"; }

  void Update(Context& context, const Input& input) override;

  void Draw(engine::Canvas canvas, const Context& context) override {
    list_.Draw({canvas, context.Theme}, context);
    detail_.Draw({canvas, context.Theme}, context);
  }

  bool DraggingScrollbar() const override { return list_.Dragging() || detail_.Dragging(); }

  void CancelScrollbarDrag() override {
    list_.CancelDrag();
    detail_.CancelDrag();
  }

 private:
  bool updateScrollbars(Context& context, const Input& input);
  void updatePanes(Context& context, engine::Rect detailPane, const Input& input);
  void updateList(Context& context, Input input);

  DetailPane detail_;
  ListPane list_{[this] { detail_.Rewind(); }};
};

void PatchesScreen::Update(Context& context, const Input& input) {
  const PatchPanes panes(context.Content);
  list_.Place(panes.List);
  const bool taken = updateScrollbars(context, input);
  context.Hand |= taken;
  updatePanes(context, panes.Detail, taken ? core::NoInput() : input);
}

bool PatchesScreen::updateScrollbars(Context& context, const Input& input) {
  if (list_.LoaderSelectOpen()) return false;
  return (!detail_.Dragging() && list_.UpdateScrollbar(input, context.Clicks)) ||
         detail_.UpdateScrollbar(input, context.Clicks);
}

// Each control may claim a part of the input, which those after it then do not see.
void PatchesScreen::updatePanes(Context& context, engine::Rect detailPane, const Input& input) {
  Input rest = input;
  if (list_.UpdateFilter(context, input)) rest.Keys.clear();
  const bool selectWasOpen = list_.LoaderSelectOpen();
  const bool selectActive = list_.UpdateLoaderSelect(context, input);
  if (selectWasOpen) rest.Keys.clear();  // Escape that closes the open drop-down does nothing else

  detail_.Show(context, detailPane, list_.Selected());
  detail_.UpdateKeys(context, rest);
  detail_.UpdateWheel(input);

  if (selectActive) {
    rest.Keys.clear();
    rest.MouseJustDown = rest.MouseJustUp = false;
  }
  if (selectWasOpen || list_.LoaderSelectOpen()) rest.WheelY = 0;
  updateList(context, std::move(rest));

  detail_.Show(context, detailPane, list_.Selected());
  detail_.UpdateButtons(context, input);
}

void PatchesScreen::updateList(Context& context, Input input) {
  if (input.JustPressed(Key::F5) && !context.Snapshot.Task.Mutating) context.App.RefreshPatches();
  if (detail_.ShowsChangelog()) input.Keys.clear();
  list_.UpdateRows(context, input);

  // A row that the list chose by itself, when the player's left it, is none that the keys were meant for.
  const SharedRow selected = list_.Selected();
  if (!selected || !list_.ChosenByPlayer() || !CanToggle(context.Snapshot)) return;
  if (input.JustPressed(Key::Space) && HasSwitch(*selected)) TogglePatch(context, *selected);
  if (input.JustPressed(Key::Enter)) InstallPatch(context, *selected);
}

}  // namespace

std::unique_ptr<core::Screen> NewPatchesScreen() { return std::make_unique<PatchesScreen>(); }

}  // namespace velqor::ui::screens
