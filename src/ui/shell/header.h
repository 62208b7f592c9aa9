#pragma once

#include <functional>
#include <optional>

#include "engine/image.h"
#include "ui/shell/shell_context.h"
#include "ui/widgets/button.h"

namespace velqor::ui {

// The strip at the top: the active profile or the screen's title, the update check and the launch button.
class Header {
 public:
  struct Callbacks {
    std::function<void()> OnSwitchProfile;
    std::function<void()> OnCheckStarted;
  };

  Header(ShellContext& context, Callbacks callbacks);

  // Whether the profile picker may be open: over the patches screen, and not during a task.
  bool CanSwitchProfile() const;

  void Update(const engine::Input& input);
  void Draw(engine::Canvas canvas, bool pickerOpen);

 private:
  void checkForUpdates();
  std::string launchLabel() const;

  const engine::Image& cover(config::GameProfile profile);
  void drawProfileSwitch(engine::Canvas canvas, const config::GameProfile& profile, bool pickerOpen);
  void drawTitle(engine::Canvas canvas, std::string_view title, std::string_view location, engine::Rect room) const;

  ShellContext& context_;
  Callbacks callbacks_;
  widgets::Button check_;
  widgets::Button launch_;
  bool switchHovered_ = false;
  std::optional<config::GameProfile> coverProfile_;  // for which cover_ was loaded
  engine::Image cover_;
};

}  // namespace velqor::ui
