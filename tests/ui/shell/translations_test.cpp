/*
 * Guards the translation tables and the code that looks texts up in them. The first tests walk the
 * tables themselves, for placeholders, glyphs and missing keys. The others pass texts through
 * Translate, which finds a finished message with its values already in it, through TranslateLine,
 * which keeps those values apart, or through core::Fill, which puts values into a translated key.
 */
#include "ui/shell/translations.h"

#include <gtest/gtest.h>

#include "base/text/utf8.h"
#include "engine/builtin_fonts.h"
#include "engine/font.h"
#include "ui/core/fill.h"

namespace velqor::ui {
namespace {

// Lists each percent sign with the character after it, in order: "%s has %d of 100%" gives
// "%s%d%", as substr stops at the end of the text.
std::string placeholders(std::string_view text) {
  std::string found;
  for (size_t at = text.find('%'); at != text.npos; at = text.find('%', at + 1)) found += text.substr(at, 2);
  return found;
}

TEST(Translations, KeepTheirPlaceholdersAndHaveGlyphs) {
  // The fonts are parsed once for all languages; value() throws if one cannot be read.
  const auto japanese = engine::Font::Parse(engine::MPlus).value();
  const auto regular = engine::Font::Parse(engine::DejaVuSans).value();
  const auto bold = engine::Font::Parse(engine::DejaVuSansBold).value();
  const auto drawable = [&](char32_t code) {
    // Index 0 is the glyph for a missing character. The Japanese font is enough alone, but of the
    // other two both must have the character, or it would be lost in either regular or bold text.
    return japanese->GlyphIndex(code) != 0 || (regular->GlyphIndex(code) != 0 && bold->GlyphIndex(code) != 0);
  };

  for (const std::string_view language : {"ru", "de", "ja"}) {
    for (const auto& [key, translation] : Translations(language)) {
      // Order counts as well as number, because values are filled in by position.
      EXPECT_EQ(placeholders(translation), placeholders(key)) << language << ": " << key;
      for (const char32_t code : text::ToUTF32(translation)) {
        EXPECT_TRUE(drawable(code)) << text::FromUTF32({&code, 1}) << " in " << translation;
      }
    }
  }
}

TEST(Translations, WhatIsTranslatedIntoGermanOrJapaneseIsSoIntoEveryLanguage) {
  // The first two pairs force German and Japanese to have the same keys, and the third makes
  // Russian cover them; Russian may have more. Naming std::pair once fixes the type for the bare
  // braces after it.
  for (const auto& [from, to] : {std::pair{"de", "ja"}, {"ja", "de"}, {"de", "ru"}}) {
    for (const auto& [key, translation] : Translations(from)) {
      EXPECT_TRUE(Translations(to).contains(key)) << to << " lacks " << key;
    }
  }
}

TEST(Translate, FindsWholeTextsAndTextsWithValues) {
  // Texts come back unchanged for English, for a language without a table such as "fr", and when
  // case, beginning or wording differs from a key. "first: Patch catalog check failed: x" contains
  // a known message but does not begin with it. Values pass through as they are, even "get %s:
  // 100%" with its own percent signs, though "the Velqor loader" is itself translated. In "Rolled
  // back fog." followed by a second line, the first stays English and the second is still
  // translated.
  const struct {
    std::string_view Language, Text, Expected;
  } cases[] = {
      {"ru", "Cancel", "Отмена"},
      {"ja", "Ready.", "準備完了"},
      {"en", "Cancel", "Cancel"},
      {"fr", "Cancel", "Cancel"},
      {"de", "cancel", "cancel"},
      {"de", "INI SETTINGS", "INI SETTINGS"},
      {"de", "Patch catalog check failed: get %s: 100%", "Patchkatalog-Prüfung fehlgeschlagen: get %s: 100%"},
      {"de", "first: Patch catalog check failed: x", "first: Patch catalog check failed: x"},
      {"ru", "The launcher stopped while installing Ночь %s; its previous files were put back.",
       "Работа лаунчера прервалась во время установки Ночь %s; прежние файлы восстановлены."},
      {"de",
       "The launcher stopped while rolling back Sky, and not every file could be put back: restore a.dll: denied; b.\n"
       "Close the game, or the program that has the file open, then try again.",
       "Der Launcher wurde beim Zurücksetzen von Sky beendet, und nicht alle Dateien ließen sich wiederherstellen: "
       "restore a.dll: denied; b.\nSchließen Sie das Spiel oder das Programm, das die Datei geöffnet hat, und "
       "versuchen Sie es erneut."},
      {"ja",
       "The launcher stopped while installing the Velqor loader, and not every file could be put back: a.\nClose the "
       "game, or the program that has the file open, then try again.",
       "Velqorローダーのインストール中にランチャーが停止し、一部のファイルを復元できませんでした：a。\n"
       "ゲーム、またはファイルを開いているプログラムを終了してから、もう一度お試しください。"},
      {"de", "The launcher stopped while installing Sky; its files were put back as they were.",
       "The launcher stopped while installing Sky; its files were put back as they were."},
      {"de", "Launcher skipped", "Launcher skipped"},
      {"de", "The saved copy of velqor/sky.dat in the backup of fog is damaged, so nothing was rolled back.",
       "Die gesicherte Kopie von velqor/sky.dat in der Sicherung von fog ist beschädigt, daher wurde nichts "
       "zurückgesetzt."},
      {"ja", "Rolled back fog.\nvelqor/fog.ini was changed since its install, so the rollback kept it.",
       "Rolled back fog.\nvelqor/fog.iniはインストール後に変更されていたため、元に戻す際にそのまま残しました。"},
      {"de", "Installed fog 2.0.\ndata/fog.dat was changed since its install, so the update kept it.",
       "Installed fog 2.0.\ndata/fog.dat wurde seit der Installation geändert und beim Update daher behalten."},
      {"ru",
       "The package of fog brings velqor/fog.qzp, a module for DROSK, which ORVIK does not load, so nothing was "
       "installed.",
       "Пакет fog содержит velqor/fog.qzp — модуль для DROSK, который ORVIK не загружает, поэтому ничего не "
       "установлено."},
  };
  // The values in these texts hold colons, semicolons and dots, as in "restore a.dll: denied; b",
  // so a value must not be cut at the first such sign.
  for (const auto& [language, text, expected] : cases) EXPECT_EQ(Translate(language, text), expected);
}

// The values of a line are kept apart, for a caller to fit them to its room: in English too, where nothing is
// translated.
TEST(Translate, KeepsTheValuesOfALineApart) {
  const std::string_view kept = "The unreadable configuration was kept as: C:\\Spiele\\zentrik\\config.json.bkp";
  const std::string_view unfound = "first: Patch catalog check failed: x";
  for (const std::string_view language : {"en", "ru", "de", "ja"}) {
    const TranslatedLine line = TranslateLine(language, kept);
    EXPECT_EQ(line.Values, std::vector<std::string>{"C:\\Spiele\\zentrik\\config.json.bkp"}) << language;
    // Filling the separate values back in must give the same text as translating in one go.
    EXPECT_EQ(line.Filled(), Translate(language, kept)) << language;
    // A line that matches no key has no values, so a caller gets it as one piece.
    EXPECT_TRUE(TranslateLine(language, unfound).Values.empty()) << language;
  }
}

// The interface fills the keys that it asks for itself, and only the App's whole texts are searched for, so a patch
// whose name begins like a short key is never taken for it.
TEST(Translate, FindsAKeyOnlyForTheTextsThatItWasMadeFor) {
  // "Launch Control" would fit the key "Launch %s" and turn into "Control starten", were that key
  // searched for. "Support Vehicles" and "Default (HUD)" would fit "Support %s" and "Default (%s)"
  // in the same way.
  const std::string_view unchanged[] = {"Launch Control", "Support Vehicles", "available Cars", "Default (HUD)",
                                        "Launch Control started."};
  for (const std::string_view language : {"ru", "de", "ja"}) {
    for (const std::string_view text : unchanged) EXPECT_EQ(Translate(language, text), text) << language;
  }

  // The same names inside whole messages must be taken as values: "Launch Control enabled."
  // becomes "Launch Control aktiviert.", with the name untouched. The text of two lines shows that
  // each is translated with its own value.
  const struct {
    std::string_view Language, Text, Expected;
  } found[] = {
      {"de", "Launch Control enabled.", "Launch Control aktiviert."},
      {"ru", "Launch Control disabled.", "Патч Launch Control отключён."},
      {"ja", "Support Vehicles enabled.", "Support Vehiclesを有効にしました。"},
      {"de", "available Cars disabled.", "available Cars deaktiviert."},
      {"ru", "Default (HUD) enabled.", "Патч Default (HUD) включён."},
      {"de", "The launcher stopped while installing Launch Control; its previous files were put back.",
       "Der Launcher wurde beim Installieren von Launch Control beendet; die vorherigen Dateien wurden "
       "wiederhergestellt."},
      {"ru", "The launcher stopped while rolling back Launch Control; its files were put back as they were.",
       "Работа лаунчера прервалась во время отката Launch Control; файлы восстановлены в прежнем виде."},
      {"ja", "The launcher stopped while writing Support Vehicles.ini; it is as it was.",
       "Support Vehicles.iniの書き込み中にランチャーが停止しました。ファイルは元のままです。"},
      {"ru",
       "The undo of rolling back Launch Control that had failed is now complete; its files were put back as they were.",
       "Отмена отката Launch Control, которая раньше не удалась, завершена; файлы восстановлены в прежнем виде."},
      {"de", "The launcher stopped while writing available.ini; it is as it was.\nDefault (HUD) disabled.",
       "Der Launcher wurde beim Schreiben von available.ini beendet; die Datei ist unverändert.\nDefault (HUD) "
       "deaktiviert."},
  };
  for (const auto& [language, text, expected] : found) EXPECT_EQ(Translate(language, text), expected);

  // Here the key itself is translated first and filled afterwards, which lets German put the verb
  // behind the name.
  EXPECT_EQ(core::Fill(Translate("de", "Launch %s"), {"Control"}), "Control starten");
  EXPECT_EQ(core::Fill(Translate("ru", "Support %s"), {"Vehicles"}), "Поддержать Vehicles");
  EXPECT_EQ(core::Fill(Translate("ja", "Default (%s)"), {"C:\\log"}), "既定（C:\\log）");
  EXPECT_EQ(core::Fill(Translate("de", "Launcher %s skipped"), {"2.1"}), "Launcher 2.1 übersprungen");
}

// A cause that a translation puts inside a sentence may end with a full stop of its own, as an error of Windows does,
// in whichever language Windows speaks.
TEST(Translate, EndsACauseInsideASentenceWithOneFullStop) {
  // Each key ends with a full stop right after its last placeholder, so a cause with its own stop
  // would give two.
  const struct {
    std::string_view Language, Key, Cause, Expected;
  } cases[] = {
      {"de", "The launcher stopped while installing %s, and not every file could be put back: %s.",
       "rename a.dll: Zugriff verweigert",
       "Der Launcher wurde beim Installieren von fog beendet, und nicht alle Dateien ließen sich wiederherstellen: "
       "rename a.dll: Zugriff verweigert."},
      {"ru", "The launcher stopped while rolling back %s, and not every file could be put back: %s.",
       "rename a.dll: Отказано в доступе",
       "Работа лаунчера прервалась во время отката fog, и восстановить удалось не все файлы: rename a.dll: Отказано в "
       "доступе."},
      {"ja", "The launcher stopped while writing %s, and not every file could be put back: %s.",
       "rename a.dll: アクセスが拒否されました",
       "fogの書き込み中にランチャーが停止し、一部のファイルを復元できませんでした：rename a.dll: "
       "アクセスが拒否されました。"},
  };
  for (const auto& [language, key, cause, expected] : cases) {
    SCOPED_TRACE(language);
    for (const std::string_view stop : {"", ".", "\u3002"}) {
      // Translate sees just the key, so it is Fill that drops the extra stop.
      EXPECT_EQ(core::Fill(Translate(language, key), {"fog", std::string(cause).append(stop)}), expected) << stop;
    }
  }
}

// Fill reads the format once and never scans what it has put in.
TEST(Fill, NeverTakesAValueForAFormat) {
  // The "%d" inside the first value stays text, so "7" goes to the format's own "%d". A percent
  // sign at the very end is kept.
  EXPECT_EQ(core::Fill("%s has %d of 100%", {"%d %n {}", "7"}), "%d %n {} has 7 of 100%");
  // Either placeholder takes any text, so "one" fills "%d". One left without a value stays
  // visible.
  EXPECT_EQ(core::Fill("%d and %s", {"one"}), "one and %s");
  // A value without a placeholder is dropped.
  EXPECT_EQ(core::Fill("none", {"one"}), "none");
}

}  // namespace
}  // namespace velqor::ui
