#pragma once

#include <optional>

#include "support/app/app_fixture.h"
#include "support/matchers.h"
#include "support/ui/ui_driver.h"
#include "ui/screens/patches/layout.h"

namespace velqor::ui::screens {

// The real interface over a real application, whose first-run questions are answered.
class ScreenTest : public testing::Test {
 protected:
  ScreenTest() {
    fixture.Configure([](config::Config& config) { config.NetworkSetupPending = false; });
  }

  void Open() { ui.emplace(fixture.Open()); }
  void OpenOnline() { ui.emplace(fixture.OpenOnline()); }

  engine::Rect Content() { return ui->Context().Content; }
  ListLayout List() { return ListLayout(PatchPanes(Content()).List); }
  config::Config Stored() const { return config::Load(fixture.Paths().ConfigFile).Value; }

  // The detail pane as it is while that patch is selected.
  DetailLayout Detail(std::string_view id) {
    const app::PatchView row = fixture.Row(id);
    return DetailLayout(PatchPanes(Content()).Detail, &row);
  }

  // Leaves the field focused.
  void Retype(engine::Rect field, std::string_view text) {
    ui->Click(field.Center());
    std::vector<engine::Key> keys(64, engine::Key::Backspace);
    keys.front() = engine::Key::End;
    ui->Tick({.Keys = keys});
    ui->Type(text);
  }

  support::AppFixture fixture;
  std::optional<support::UIDriver> ui;
};

}  // namespace velqor::ui::screens
