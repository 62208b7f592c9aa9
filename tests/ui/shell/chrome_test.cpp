/*
 * Drives the whole interface with simulated input and reads back the drawn texts to check what
 * surrounds the screens: navigation, the launch button, the message line, the update check and the
 * strip that reports a change cut short. Tests of such changes first put a journal and a half-made
 * patch on disk, then open the interface, which finds them. Something that blocks the undo, such
 * as an open file or a moved folder, keeps the change waiting while the texts are compared. The
 * loops over languages share one fixture_, so the old interface is destroyed before the
 * configuration changes, and what a round alters on disk is put back where the next one needs it.
 */
#include "base/json/json.h"
#include "base/path/path.h"
#include "base/text/text.h"
#include "base/text/utf8.h"
#include "core/fsutil/files.h"
#include "platform/files/files.h"
#include "shell_test.h"
#include "support/modules.h"
#include "ui/shell/translations.h"
#include "update/updater/journal_lines.h"

namespace velqor::ui {
namespace {

using namespace std::chrono_literals;
using namespace support;

class Chrome : public ShellTest {
 protected:
  // The strip above the status bar: its headline, and under it what the player is to do, each whole, though a long
  // path may take either onto a second line. Any of `headlines` and of `toDo` will do.
  void expectStripSays(support::UIDriver& ui, const std::vector<std::string>& headlines,
                       const std::vector<std::string>& toDo) {
    const std::string& language = ui.Context().Snapshot.Config.Language;
    const engine::Rect strip = ui.Context().Banner();
    // The strip takes its height from the content: it has to begin at or below the content's
    // bottom and end exactly where the footer begins.
    EXPECT_TRUE(ui.Context().Content.Bottom <= strip.Top && strip.Bottom == layout().Footer.Top) << language;
    // The two buttons are drawn inside the strip as well; their captions would otherwise be joined
    // to the sentences.
    const std::string captions[] = {ui.Context().T("Details"), ui.Context().T("Try again")};
    // These are views into the driver's own texts, so the comparison has to be done before
    // anything is drawn again.
    std::vector<std::string_view> lines;
    for (const support::DrawnText& drawn : ui.Texts()) {
      if (strip.Contains(drawn.Rect.TopLeft()) && std::ranges::find(captions, drawn.Text) == std::end(captions)) {
        lines.push_back(drawn.Text);
      }
    }
    // The blank at a line break is not drawn, so both sides are compared without blanks: "put it"
    // and "back" join to "putitback", just as "put it back" does.
    const auto blankless = [](std::string_view text) { return text::ReplaceAll(text, " ", ""); };
    const auto isOneOf = [&](const std::vector<std::string>& wanted, std::span<const std::string_view> told) {
      const auto said = blankless(text::Join(told, ""));
      return std::ranges::any_of(wanted, [&](std::string_view one) { return blankless(one) == said; });
    };
    bool told = false;
    // Which line ends the headline is unknown, so both splits are tried. Of three lines, the
    // headline may have one and the advice two, or the other way round. At least one line must be
    // left for the advice, so a strip with a single line fails.
    for (size_t headline = 1; headline <= 2 && headline < lines.size(); ++headline) {
      const std::span<const std::string_view> said(lines);
      told = told || (isOneOf(headlines, said.first(headline)) && said.size() - headline <= 2 &&
                      isOneOf(toDo, said.subspan(headline)));
    }
    EXPECT_TRUE(told) << language << ": " << text::Join(lines, "|");
  }
  void expectStripSays(support::UIDriver& ui, std::string_view headline, const std::vector<std::string>& toDo) {
    expectStripSays(ui, std::vector{std::string(headline)}, toDo);
  }
  void expectStripSays(support::UIDriver& ui, std::string_view headline, const std::string& toDo) {
    expectStripSays(ui, headline, std::vector{toDo});
  }
};

// The ways in which the strip may show a path that it has to shorten: whole, or its drive and its last folders with
// "…" between them.
std::vector<std::string> shownPaths(std::string_view path) {
  // The path has to begin with a drive and a backslash, which the + 1 skips. C:\a\b\c gives
  // itself, C:\…\c and C:\…\b\c.
  const std::string_view volume = path::VolumeName(path);
  const std::vector<std::string_view> folders = text::Split(path.substr(volume.size() + 1), '\\');
  std::vector<std::string> shown{std::string(path)};
  // Starting at 1 keeps the last folder in every form, and stopping before the full count avoids a
  // "…" that stands for nothing.
  for (size_t kept = 1; kept < folders.size(); ++kept) {
    shown.push_back(fmt::format("{}\\…\\{}", volume, text::Join(std::span(folders).last(kept), "\\")));
  }
  return shown;
}

TEST_F(Chrome, PaintsOnlyWhenSomethingHappened) {
  UIDriver& ui = open();
  for (const std::string_view screen : {"Game Profiles", "Settings", "Patches"}) {
    ui.Click(screen);
    // The first Tick may still paint what the click changed; the second has nothing new and must
    // report no painting.
    ui.Tick();
    EXPECT_FALSE(ui.Tick()) << screen;
  }
  const engine::Input held{.MouseX = 100, .MouseY = 500, .MouseDown = true};
  EXPECT_TRUE(ui.Tick(held));
  EXPECT_FALSE(ui.Tick(held));

  fixture_.App().Notify("Something happened.", app::MessageKind::Info);
  // The input is the same as in the Tick that painted nothing, so the message alone must cause
  // this painting.
  EXPECT_TRUE(ui.Tick(held));
  EXPECT_TRUE(ui.Shows("Something happened."));
}

TEST_F(Chrome, FollowsTheWindowDownToTheSmallestSize) {
  UIDriver& ui = open();
  ui.Resize({1080, 900});
  EXPECT_EQ(ui.Context().Content, (engine::Rect{212, 66, 1080, 862}));
  // The size is raised to 1024 by 760: the content's bottom of 722 leaves the same 38 pixels below
  // it as 862 did in a height of 900. The left edge moves from 212 to 184.
  ui.Resize({0, 300});
  EXPECT_EQ(ui.Context().Content, (engine::Rect{184, 66, 1024, 722}));

  // Nothing is cleared between frames, so each must cover the whole window.
  EXPECT_TRUE(std::ranges::all_of(ui.Picture().Pixels(), [](engine::Pixel pixel) { return pixel >> 24 == 0xFF; }));
}

TEST_F(Chrome, NavigatesEvenByUnreportedClicksButNotToPlannedEntries) {
  UIDriver& ui = open();
  ui.Click("Career Editor");
  EXPECT_EQ(ui.ScreenID(), "patches");
  EXPECT_FALSE(ui.ShowsHand());

  const auto [x, y] = ui.Find("Settings").Center();
  // Only the state of the button changes between these two frames and no click is passed along, so
  // the interface has to work out the click from press and release.
  ui.Tick({.MouseX = x, .MouseY = y, .MouseDown = true});
  ui.Tick({.MouseX = x, .MouseY = y});
  EXPECT_EQ(ui.ScreenID(), "settings");
  EXPECT_TRUE(ui.ShowsHand());

  ui.RequestClose();
  EXPECT_TRUE(ui.Stopped());
}

TEST_F(Chrome, LaunchesTheGameUnderItsProfilesName) {
  fixture_.Configure([](config::Config& config) {
    config.Language = "de";
    config.Profiles.front().Name = "A profile with a very long name";
  });
  UIDriver& ui = open();
  // The long name is what gets shortened; the German verb after it has to stay readable.
  EXPECT_TRUE(ui.ShowsPart("... starten"));
  ui.Click(layout().Launch.Center());
  fixture_.Game().WaitForGame();
  ui.Await("Spiel läuft");
  EXPECT_FALSE(ui.ShowsHand());
}

TEST_F(Chrome, ShowsAnErrorOnOneLineAndInFullOnAClick) {
  UIDriver& ui = open();
  // The message line turns the line break, the tab and the run of blanks into single blanks, while
  // the dialog keeps "first line" on a line of its own.
  fixture_.App().Notify("first line\n\tsecond   line", app::MessageKind::Error);
  ui.Tick();
  ui.Click("first line second line");
  EXPECT_TRUE(ui.Shows("Error details") && ui.Shows("first line"));
}

// A message that the line cuts short can be read whole, as an error can: a recovery told before the outcome of a
// change, in every language, at the size at which the window opens.
TEST_F(Chrome, ShowsAMessageThatDoesNotFitInFullOnAClick) {
  const std::string recovered =
      "The launcher stopped while rolling back Launch Control; its files were put back as they were.";
  for (const std::string language : {"en", "ru", "de", "ja"}) {
    ui_.reset();
    fixture_.Configure([&](config::Config& config) { config.Language = language; });
    UIDriver& ui = open();
    fixture_.App().Notify(recovered + "\nfog disabled.", app::MessageKind::Info);
    ui.Tick();
    const std::string outcome = Translate(language, "fog disabled.");
    // The two lines of the message are translated separately and then joined by a blank, as the
    // message line shows them.
    const std::string whole = Translate(language, recovered) + " " + outcome;
    // Where the translation fits whole there is nothing to open, so that language passes here.
    if (ui.Shows(whole)) continue;

    // The click goes to a place in the footer and not to a text, because the text as cut short is
    // not known here.
    ui.Click({layout().Footer.Left + 100, layout().Footer.Center().Y});
    ASSERT_TRUE(ui.HasDialog()) << language;
    // The last 12 bytes of the recovery are the part that cutting would lose. They are bytes, not
    // characters, so they make about six Russian letters.
    const std::string ending = Translate(language, recovered).substr(Translate(language, recovered).size() - 12);
    EXPECT_TRUE(ui.ShowsPart(ending) && ui.Shows(outcome)) << language;
    EXPECT_TRUE(ui.Shows(Translate(language, "Details"))) << language;
  }
}

// A change that was cut short stays in view above the status bar, whatever the message line says, and goes once it is
// put back: here by the banner's own button, once the player has closed what held the file.
TEST_F(Chrome, KeepsAChangeThatWaitsInViewUntilItIsPutBack) {
  fixture_.Game().AddModule({"local"});
  fixture_.Service().PublishModule({"fog"});
  const std::string made = path::Join(fixture_.Game().PatchDir(), "fog.qvp");
  fixture_.LeaveDeadInstall(made, MakeModule({"fog"}));
  // The open handle keeps the file from being removed, so the change goes on waiting through all
  // four languages.
  std::optional<files::File> held = Must(files::File::OpenAppend(made));
  const std::string heldFile = Must(path::Rel(fixture_.Game().Path(), made));
  for (const std::string language : {"en", "ru", "de", "ja"}) {
    // The old interface has to be gone before the configuration is rewritten and opened again in
    // the next language.
    ui_.reset();
    fixture_.Configure([&](config::Config& config) { config.Language = language; });
    UIDriver& ui = openOnline();
    ui.Click("fog");
    const core::Context& context = ui.Context();
    const std::string headline = context.T("Installing %s was cut short.", "fog");
    // The path is put into the English sentence first and the whole is translated afterwards, so
    // the translation has to recognise the sentence with any path in it.
    const std::string toDo = fmt::format("Close the game, or the program that has {} open, then try again.", heldFile);
    expectStripSays(ui, headline, context.T(toDo));
    // The strip was compared with a text from the same T, which would also match if the sentence
    // had stayed English; this line rules that out.
    EXPECT_TRUE(language == "en" || context.T(toDo) != toDo) << language;
    EXPECT_TRUE(ui.ShowsPart(context.T("Change cut short"))) << language;
    EXPECT_FALSE(ui.ShowsPart(context.T("Up to date"))) << language;
    ui.Save("waiting-" + language);

    ui.Click(context.T("Details"));
    EXPECT_TRUE(ui.HasDialog() && ui.Shows(context.T("Changes that wait")) && ui.ShowsPart(headline)) << language;
    ui.Save("waiting-details-" + language);
    ui.Press(engine::Key::Escape);
    // While a change waits, the launch button has to open a dialog that refuses and points to the
    // strip.
    ui.Click(layout().Launch.Center());
    EXPECT_TRUE(ui.HasDialog() && ui.Shows(context.T("Cannot launch game"))) << language;
    EXPECT_TRUE(
        ui.ShowsPart(context.T("Do what the red strip above the status bar says, then try again.").substr(0, 20)))
        << language;
    ui.Save("waiting-launch-" + language);
    ui.Press(engine::Key::Escape);
  }
  // This is the interface of the last language in the loop, so the captions below still go through
  // T.
  UIDriver& ui = *ui_;

  // Closing the handle is what allows the retry to succeed.
  held.reset();
  ui.Click(ui.Context().T("Try again"));
  ui.Await([&] { return ui.Context().Snapshot.Waiting.empty(); });
  EXPECT_FALSE(ui.ShowsPart(ui.Context().T("Installing %s was cut short.", "fog")));
  // With the strip gone, the content has its full height again.
  EXPECT_EQ(ui.Context().Content, layout().Content);
  // The interrupted install is undone, not completed, so its file must be gone.
  EXPECT_FALSE(fsutil::Exists(made));
}

// A change cut short in a game folder that the player has moved since waits at the new place, and says where the
// folder has to go; once the folder has gone from there too, a launch says that it is not there. In each language, and
// from a place whose path is too long for the strip: the path is shortened in its middle, never the sentence.
TEST_F(Chrome, SaysWhereAMovedGameFolderMustGoBackTo) {
  const std::string dir = fixture_.Game().Path();
  // The journal is written while the folder is still at its first place, so it records that path;
  // the rename then makes it differ from where the folder is.
  const std::string journal =
      fixture_.LeaveDeadInstall(path::Join(fixture_.Game().PatchDir(), "fog.qvp"), MakeModule({"fog"}));
  const std::string moved = dir + " moved";
  Must(files::Rename(dir, moved));
  const std::string far =
      "C:\\Users\\Ute Spielerin\\OneDrive - Persönlich\\Dokumente\\Meine Spiele 2024\\Rennspiele\\Steam "
      "Bibliothek\\steamapps\\common\\ORVIK Rally Championship 2003 Gold Edition";
  // The length is counted in characters: the ö in the path takes two bytes, so size() of the
  // string itself would give more.
  ASSERT_EQ(text::ToUTF32(far).size(), 160u);
  // Gives the path as it stands inside a JSON string, without the quotes: C:\a becomes C:\\a. The
  // plain path would not be found in the journal.
  const auto inJSON = [](const std::string& path) {
    const std::string quoted = json::Marshal(path);
    return quoted.substr(1, quoted.size() - 2);
  };
  const std::string leftAtDir = ReadFile(journal);
  for (const auto& [was, picture] : {std::pair{dir, "moved"}, {far, "moved-far"}}) {
    // Each round starts from the text as first written, so it is always `dir` that gets replaced.
    // In the first round `dir` replaces itself and the journal stays as it was.
    WriteFile(journal, text::ReplaceAll(leftAtDir, inJSON(dir), inJSON(was)));
    for (const std::string language : {"en", "ru", "de", "ja"}) {
      SCOPED_TRACE(fmt::format("{} from {}", language, was));
      ui_.reset();
      fixture_.Configure([&](config::Config& config) {
        config.Language = language;
        config.Profiles[0].Path = moved;
      });
      UIDriver& ui = open();
      const core::Context& context = ui.Context();
      std::vector<std::string> toDo;
      // How much of the path fits depends on the language and the width, so each way of shortening
      // it gives one acceptable sentence.
      for (const std::string& shown : shownPaths(was)) {
        toDo.push_back(context.T(fmt::format("Move the game folder back to {}, then try again.", shown)));
      }
      expectStripSays(ui, context.T("Installing %s was cut short.", "fog"), toDo);
      EXPECT_TRUE(language == "en" || !toDo[0].starts_with("Move")) << language;
      ui.Save(fmt::format("{}-{}", picture, language));
      ui.Resize({1024, 760});
      expectStripSays(ui, context.T("Installing %s was cut short.", "fog"), toDo);
      ui.Save(fmt::format("{}-narrow-{}", picture, language));
      ui.Resize(StartSize);
      ui.Click(context.T("Details"));
      const std::string why = fmt::format(
          "A change to the game folder was cut short while the folder was at {}, and it can be put back only there; "
          "once it is, the folder can be moved again.",
          was);
      EXPECT_TRUE(ui.HasDialog() && ui.ShowsPart(context.T(why).substr(0, 20))) << language;
      EXPECT_TRUE(language == "en" || context.T(why) != why) << language;
      ui.Save(fmt::format("{}-details-{}", picture, language));
      ui.Press(engine::Key::Escape);

      // The folder goes away while the interface is open, so the launch has to look for it at the
      // moment of the click.
      Must(files::Rename(moved, moved + " away"));
      ui.Click(layout().Launch.Center());
      const std::string away = fmt::format(
          "The game folder {} is not there.\nConnect the drive that holds it, or choose the game's folder again under "
          "Game Profiles.",
          moved);
      EXPECT_TRUE(ui.HasDialog() && ui.Shows(context.T("Cannot launch game"))) << language;
      // The two lines are looked up one at a time, as each has its own translation.
      for (const std::string_view line : text::Split(away, '\n')) {
        EXPECT_TRUE(language == "en" || context.T(line) != line) << language;
      }
      ui.Save(fmt::format("away-{}", language));
      ui.Press(engine::Key::Escape);
      // The next round needs the folder at `moved` again, where its profile points.
      Must(files::Rename(moved + " away", moved));
    }
  }
}

// A folder at a path of exactly `length` characters, as deep as a library of games may put one.
std::string folderAt(std::string_view under, size_t length) {
  const std::string last = "\\ORVIK Rally Championship 2003 Gold Edition";
  // Tells how many characters are still missing once `last` is added. The casts to int let the
  // result go below zero when the path is already too long; unsigned sizes would wrap round.
  const auto left = [&](std::string_view path) {
    return static_cast<int>(length) - static_cast<int>(text::ToUTF32(std::string(path) + last).size());
  };
  std::string path(under);
  for (const std::string_view folder : {"\\Meine Spiele", "\\Steam Bibliothek", "\\steamapps", "\\common"}) {
    const int after = left(path + std::string(folder));
    // A rest of exactly 1 cannot be filled, since another folder needs a backslash and at least
    // one character. Such a folder is skipped and the next one tried.
    if (after == 0 || after >= 2) path += folder;
  }
  // One folder fills the rest: with 10 characters missing it is a backslash and the first 9 of
  // this name. The name has 54 characters, so a larger rest is left short and ends in the
  // exception below.
  if (left(path) >= 2)
    path += "\\" + std::string("Rennspiele-Sammlung-2003-2004-2005-2006-2007-2008-2009").substr(0, left(path) - 1);
  path += last;
  if (text::ToUTF32(path).size() != length) throw std::runtime_error("no folder fits " + std::to_string(length));
  Must(files::MkdirAll(path));
  return path;
}

// A change cut short in another game folder than the active one is named by that folder, whose path keeps its drive
// and its last folder however long it is, while the sentence stays whole, on a second line where it must. Details
// names the folder whole.
TEST_F(Chrome, NamesTheOtherGameFolderWhereAChangeWaits) {
  for (const size_t length : {90, 160}) {
    const std::string elsewhere = folderAt(fixture_.Game().Parent().Path(), length);
    const std::string made = path::Join(elsewhere, "rain.qvp");
    // The journal records the folder's identity beside its path, so it is read from the real
    // folder.
    const files::Identity folder = Must(Must(files::File::Open(elsewhere)).Stat()).ID;
    const std::string journal = path::Join(fixture_.Paths().JournalDir, "20261230-101500-1111111111111111.journal");
    // The journal is written by hand: an install of rain that was begun, with the removal of its
    // file as the one step to undo. The id given here is also the one in the journal's file name.
    WriteFile(journal, updater::beginLine({std::string(updater::InstallOperation), "rain", elsewhere, folder},
                                          "1111111111111111") +
                           updater::actionLine({updater::UndoAction::Kind::Remove, made}));
    WriteFile(made, MakeModule({"rain"}));
    std::optional<files::File> held = Must(files::File::OpenAppend(made));
    for (const std::string language : {"en", "ru", "de", "ja"}) {
      SCOPED_TRACE(fmt::format("{} in {}", language, elsewhere));
      ui_.reset();
      fixture_.Configure([&](config::Config& config) { config.Language = language; });
      UIDriver& ui = open();
      const core::Context& context = ui.Context();
      // Asserted, not expected, because Waiting[0] is read below.
      ASSERT_EQ(context.Snapshot.Waiting.size(), 1u);
      ASSERT_FALSE(context.Snapshot.Waiting[0].Here);
      std::vector<std::string> headlines;
      for (const std::string& shown : shownPaths(elsewhere)) {
        if (shown.ends_with(path::Base(elsewhere)))
          headlines.push_back(context.T("A change to %s was cut short.", shown));
      }
      // The advice is the last line of Why. Without a line break rfind gives npos, and adding 1
      // wraps to 0, which takes the whole text.
      const std::string toDo =
          context.T(context.Snapshot.Waiting[0].Why.substr(context.Snapshot.Waiting[0].Why.rfind('\n') + 1));
      for (const engine::Size size : {StartSize, engine::Size{1024, 760}}) {
        ui.Resize(size);
        expectStripSays(ui, headlines, {toDo});
        ui.Save(fmt::format("elsewhere-{}-{}-{}", length, size.Width, language));
      }
      ui.Click(context.T("Details"));
      ASSERT_TRUE(ui.HasDialog());
      // The dialog may break the long path over several lines, so all drawn texts are joined and
      // compared without blanks.
      std::vector<std::string_view> shown;
      for (const support::DrawnText& drawn : ui.Texts()) shown.push_back(drawn.Text);
      EXPECT_TRUE(text::ReplaceAll(text::Join(shown, ""), " ", "").contains(text::ReplaceAll(elsewhere, " ", "")));
      ui.Press(engine::Key::Escape);
    }
    held.reset();
    ui_.reset();
    // Otherwise the next length would find two waiting changes and fail the check for one.
    Must(files::RemoveAll(journal));
  }
}

// The copy that keeps a configuration which could not be read is named on the message line, its file's name in view
// in every language at every width: the path gives up its middle folders for it. Here the player left a typo in the
// file while the first question was open.
TEST_F(Chrome, NamesTheKeptCopyOfTheConfigurationOnTheMessageLine) {
  const std::string copy = fixture_.Paths().ConfigFile + ".bkp";
  for (const std::string language : {"en", "ru", "de", "ja"}) {
    SCOPED_TRACE(language);
    ui_.reset();
    fixture_.Configure([&](config::Config& config) {
      config.Language = language;
      // The pending question has to be open, because answering it is what makes the application
      // write its configuration.
      config.NetworkSetupPending = true;
    });
    UIDriver& ui = open();
    // This comes after open(), so the application started with a readable file and meets the
    // broken one only when the answer is stored.
    WriteFile(fixture_.Paths().ConfigFile, "{\"Language\": ");
    ui.Click(Translate(language, "Stay offline"));
    ASSERT_EQ(ui.Context().Snapshot.Message, "The unreadable configuration was kept as: " + copy);
    std::vector<std::string> told;
    for (const std::string& shown : shownPaths(copy)) {
      told.push_back(ui.Context().T("The unreadable configuration was kept as: %s", shown));
    }
    for (const engine::Size size : {StartSize, engine::Size{1024, 760}}) {
      ui.Resize(size);
      std::vector<std::string_view> line;
      for (const support::DrawnText& drawn : ui.Texts()) {
        if (layout().Footer.Contains(drawn.Rect.TopLeft())) line.push_back(drawn.Text);
      }
      // Unlike in the strip, nothing is joined here: a single drawn text must hold the whole
      // message, in one of the forms that shownPaths allows.
      EXPECT_TRUE(
          std::ranges::any_of(line, [&](std::string_view text) { return std::ranges::find(told, text) != told.end(); }))
          << size.Width << ": " << text::Join(line, "|");
      ui.Save(fmt::format("kept-config-{}-{}", size.Width, language));
    }
    // Each language has to produce the copy anew, so the old one must not be left to be found.
    Must(files::RemoveAll(copy));
  }
}

// A change whose own undo failed waits as one that the recovery cannot finish either, and the strip says the same.
TEST_F(Chrome, SaysWhatToDoAboutAChangeWhoseUndoFailed) {
  const std::string made = path::Join(fixture_.Game().PatchDir(), "fog.qvp");
  const std::string journal = fixture_.LeaveDeadInstall(made, MakeModule({"fog"}));
  // The line is appended to the journal of the dead install, so the recovery reads of an install
  // that was begun and of an undo that failed.
  WriteFile(journal, ReadFile(journal) + updater::undoFailedLine());
  std::optional<files::File> held = Must(files::File::OpenAppend(made));
  const std::string heldFile = Must(path::Rel(fixture_.Game().Path(), made));
  for (const std::string language : {"en", "ru", "de", "ja"}) {
    ui_.reset();
    fixture_.Configure([&](config::Config& config) { config.Language = language; });
    UIDriver& ui = open();
    const core::Context& context = ui.Context();
    expectStripSays(
        ui, context.T("Installing %s was cut short.", "fog"),
        context.T(fmt::format("Close the game, or the program that has {} open, then try again.", heldFile)));
    ui.Save("undo-failed-" + language);
    ui.Click(context.T("Details"));
    const std::string why = context.T(ui.Context().Snapshot.Waiting.at(0).Why);
    EXPECT_TRUE(ui.HasDialog() && ui.ShowsPart(why.substr(0, 20))) << language;
    // `why` has already been through T, so a missing translation is recognised by the beginning of
    // the English sentence.
    EXPECT_TRUE(language == "en" || !why.starts_with("The launcher did not finish installing fog")) << language;
    ui.Press(engine::Key::Escape);
  }
}

TEST_F(Chrome, ShowsThatNoChangeCanBeMadeWhileTheClaimCannotBeTaken) {
  const std::string lock = path::Join(fixture_.Paths().JournalDir, "changes.lock");
  // A folder now stands where the lock file belongs, so no file can be opened there and the claim
  // cannot be taken.
  Must(files::MkdirAll(lock));
  // English comes last because the code after the loop clicks "Try again" by its English caption.
  for (const std::string language : {"ru", "de", "ja", "en"}) {
    ui_.reset();
    fixture_.Configure([&](config::Config& config) { config.Language = language; });
    UIDriver& ui = open();
    // A newer message takes the message line, but it must not push the strip away.
    fixture_.App().Notify("Something else happened.", app::MessageKind::Info);
    ui.Tick();
    const core::Context& context = ui.Context();
    expectStripSays(ui, context.T("The launcher cannot change any game folder yet."),
                    context.T(fmt::format("Remove the folder {}, then try again.", lock)));
    ui.Save("no-changes-" + language);
  }
  UIDriver& ui = *ui_;
  Must(files::RemoveAll(lock));
  ui.Click("Try again");
  EXPECT_FALSE(ui.Shows("The launcher cannot change any game folder yet."));
}

TEST_F(Chrome, FollowsAnUpdateCheck) {
  fixture_.Service().PublishModule({"fog"});
  UIDriver& ui = openOnline();
  EXPECT_TRUE(ui.Shows("Catalog: 1 packages · just now"));

  // The answer never gets as far as its headers, which keeps the check running long enough to be
  // seen and cancelled.
  fixture_.Service().Misbehave(CatalogService::CatalogPath, Fault::StallHeaders);
  ui.Click("Check for Updates");
  EXPECT_TRUE(ui.Shows("Checking...") && ui.ShowsPart("Checking for updates"));
  // A running check must not block the launch button.
  ui.MoveTo(layout().Launch.Center());
  EXPECT_TRUE(ui.ShowsHand());
  ui.Click("Cancel");
  ui.Await("Update check cancelled.");

  // A failed check leaves a short message; the server's status appears in the dialog that a click
  // on it opens.
  fixture_.Service().AnswerStatus(CatalogService::CatalogPath, 503);
  ui.Click("Check for Updates");
  ui.Await("Patch catalog check failed");
  ui.Click("Patch catalog check failed");
  EXPECT_TRUE(ui.HasDialog() && ui.ShowsPart("503"));
}

TEST_F(Chrome, TellsAgesInWholeUnits) {
  const core::Context& context = open().Context();
  // Ages are rounded down, so 61 minutes make 1h and 47 hours make 1d. An age below zero, as after
  // the clock was set back, counts as just now.
  const std::pair<std::chrono::seconds, std::string_view> cases[] = {
      {-1h, "just now"}, {59s, "just now"}, {60s, "1m ago"}, {61min, "1h ago"}, {47h, "1d ago"}};
  for (const auto& [age, expected] : cases) EXPECT_EQ(HumanAge(context, age), expected);
}

}  // namespace
}  // namespace velqor::ui
