#pragma once

#include "engine/geometry.h"

namespace velqor::ui::screens {

struct SettingsLayout {
  explicit SettingsLayout(engine::Rect content);

  engine::Rect Panel;
  engine::Rect Language;
  engine::Rect ProfilesButton;
  engine::Rect StableButton;
  engine::Rect BetaButton;
  engine::Rect StartupToggle;
  engine::Rect NetworkToggle;
  engine::Rect LogField;
  engine::Rect DataFolderButton;
  engine::Rect NoticesButton;
  engine::Rect SaveButton;

  engine::Point LanguageHeading;
  engine::Point ProfilesHint;
  engine::Point UpdatesHeading;
  engine::Point CatalogHint;
  engine::Point LoggingHeading;
  engine::Point DataLine;
  engine::Point VersionLine;
  int TextWidth = 0;
};

}  // namespace velqor::ui::screens
