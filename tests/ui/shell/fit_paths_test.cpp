/*
 * Checks how lines with paths are cut to a given width, by measuring text with the loaded theme
 * instead of assuming pixel counts. Each case takes its room from a measured text, so the limits
 * move along when the font does.
 */
#include "ui/shell/fit_paths.h"

#include <gtest/gtest.h>

#include "support/matchers.h"

namespace velqor::ui {
namespace {

// Loaded at the first call and kept until the program ends, so the reference stays valid.
const theme::Theme& loadedTheme() {
  static const auto loaded = support::Must(theme::Load());
  return *loaded;
}

// Each path of a value gives up its middle, also where the value lists several, and only as far as it must.
TEST(FitPaths, ShortensEveryPathOfAValue) {
  const TranslatedLine kept{"The unreadable configuration was kept as: %s",
                            {"C:\\Games\\Velqor Launcher\\zentrik\\config.json.bkp, "
                             "C:\\Games\\Velqor Launcher\\zentrik\\config.json.2.bkp"}};
  const TranslatedLine more{"(1 more)", {}};
  const theme::Theme& theme = loadedTheme();
  // Measures at 13, the size that FitPaths is given too; otherwise the limits would not match.
  const auto width = [&](std::string_view text) { return theme.Measure(text, 13).Width; };
  // The full width changes nothing, while one less already costs both paths a folder.
  const struct {
    std::vector<TranslatedLine> Parts;
    int Width;
    std::string Expected;
  } cases[] = {
      {{kept}, width(kept.Filled()), kept.Filled()},
      {{kept},
       width(kept.Filled()) - 1,
       "The unreadable configuration was kept as: C:\\…\\Velqor Launcher\\zentrik\\config.json.bkp, "
       "C:\\…\\Velqor Launcher\\zentrik\\config.json.2.bkp"},
      {{kept, more},
       width("The unreadable configuration was kept as: C:\\…\\config.json.bkp, C:\\…\\config.json.2.bkp (1 more)"),
       "The unreadable configuration was kept as: C:\\…\\config.json.bkp, C:\\…\\config.json.2.bkp (1 more)"},
  };
  for (const auto& [parts, room, expected] : cases) {
    EXPECT_EQ(FitPaths(theme, parts, {room, 13, theme::Regular, 1}), std::vector{expected}) << room;
  }
}

}  // namespace
}  // namespace velqor::ui
