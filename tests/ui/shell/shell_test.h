#pragma once

#include <optional>

#include "support/app/app_fixture.h"
#include "support/matchers.h"
#include "support/ui/ui_driver.h"

namespace velqor::ui {

// The real interface over a real application, past the first-run questions.
class ShellTest : public testing::Test {
 protected:
  ShellTest() {
    fixture_.Configure([](config::Config& config) { config.NetworkSetupPending = false; });
  }

  support::UIDriver& open() { return ui_.emplace(fixture_.Open()); }
  support::UIDriver& openOnline() { return ui_.emplace(fixture_.OpenOnline()); }

  const FrameLayout& layout() { return ui_->Context().Layout(); }
  config::Config stored() const { return config::Load(fixture_.Paths().ConfigFile).Value; }

  // Goes to the settings, and changes the channel without saving.
  void editSettings() {
    ui_->Click("Settings");
    ui_->Click("Beta");
  }

  support::AppFixture fixture_;
  std::optional<support::UIDriver> ui_;
};

}  // namespace velqor::ui
