/*
 * Drives the first-run questions through the real interface and reads the outcome back from the
 * configuration file. start() marks the network setup as pending and opens an interface, which
 * then asks; the tests answer by click or Escape and compare what was stored, or make saving fail.
 */
#include "shell_test.h"
#include "support/file_faults.h"

namespace velqor::ui {
namespace {

using namespace support;

constexpr std::string_view FirstQuestion = "Allow access to the online catalog?";

class FirstRun : public ShellTest {
 protected:
  UIDriver& start() {
    // The interface of the previous case goes first, so none runs while the configuration changes
    // beneath it.
    ui_.reset();
    fixture_.Configure([](config::Config& config) { config.NetworkSetupPending = true; });
    return open();
  }
};

TEST_F(FirstRun, StoresTheAnswers) {
  const struct {
    std::vector<std::string_view> Answers;  // an empty one is Escape
    bool Online, AtStartup;
  } cases[] = {
      {{"Stay offline"}, false, false},
      {{""}, false, false},
      {{"Allow access", ""}, true, false},
      {{"Allow access", "Manual only"}, true, false},
      {{"Allow access", "Check at startup"}, true, true},
  };
  fixture_.Service();
  for (const auto& [answers, online, atStartup] : cases) {
    SCOPED_TRACE(testing::PrintToString(answers));
    UIDriver& ui = start();
    EXPECT_TRUE(ui.Shows(FirstQuestion) && ui.Shows("Check for Updates"));
    // Escape at the second question keeps the access already granted: {"Allow access", ""} ends
    // online, without the check at startup.
    for (const std::string_view answer : answers) answer.empty() ? ui.Press(engine::Key::Escape) : ui.Click(answer);
    EXPECT_FALSE(ui.HasDialog());
    EXPECT_FALSE(stored().NetworkSetupPending);
    EXPECT_EQ(stored().NetworkEnabled, online);
    EXPECT_EQ(stored().CheckUpdatesOnStartup, atStartup);
  }
}

TEST_F(FirstRun, AsksAgainWhenTheAnswerCannotBeSaved) {
  UIDriver& ui = start();
  // Made after start(), so that opening is not hit by the faults.
  const FileFaults faults([](const FileOperation&) { return true; });
  ui.Click("Stay offline");
  EXPECT_TRUE(ui.Shows("Settings could not be saved"));
  ui.Click("OK");
  EXPECT_TRUE(ui.Shows(FirstQuestion));
}

}  // namespace
}  // namespace velqor::ui
