/*
 * Checks the log file's line format, its rotation, the switch to another file and use from several
 * threads. New returns the logger together with the outcome of opening the file, so there is a
 * logger even when opening failed. Expected logs are compared as whole texts after unstamped has
 * removed the time from each line.
 */
#include "core/logging/logger.h"

#include <regex>
#include <thread>

#include "base/text/text.h"
#include "support/matchers.h"
#include "support/temp_dir.h"

namespace velqor::logging {
namespace {

using namespace support;

// A log without the time stamps at which its lines begin.
std::string unstamped(const std::string& path) {
  // The lookahead leaves the "[" of the level in place, and multiline lets the pattern match at
  // each line, not just at the start of the text.
  const std::regex stamp(R"(^20\d\d/[01]\d/[0-3]\d [0-2]\d:[0-5]\d:[0-5]\d (?=\[))", std::regex::multiline);
  const std::string log = ReadFile(path);
  EXPECT_TRUE(log.empty() || std::regex_search(log, stamp)) << log;
  return std::regex_replace(log, stamp, "");
}

TEST(Logger, AppendsOneLineForEachMessage) {
  const TempDir dir;
  const std::string path = dir / "new/a.log";
  // Only the exact value "1" turns debug lines on; the other three loggers write nothing.
  for (const char* debug : {"1", "true", " 1", "01"}) {
    const ScopedEnv env("ZENTRIK_DEBUG", debug);
    New(path).Log->Debug("debug is {}", debug);
  }
  const auto log = New(path).Log;
  // Arguments are inserted as they are, so braces or percent signs in them are not formatted
  // again.
  log->Info("{} stays as it is", "{} %s");
  // A message that ends in a newline does not get a second one.
  log->Warn("ends already\n");
  log->Error("failed: {}", Error("why"));
  EXPECT_EQ(unstamped(path),
            "[DEBUG] debug is 1\n[INFO] {} %s stays as it is\n[WARN] ends already\n[ERROR] failed: why\n");
}

TEST(Logger, RotatesAnOversizedFileWhenItIsOpened) {
  const TempDir dir;
  // Exactly 5 MiB, which is still within the limit. The first logger therefore appends, and only
  // its line makes the file oversized for the second, whose rotation replaces the older copy.
  const std::string path = dir.Write("a.log", std::string(5'242'880, 'x'));
  const std::string rotated = dir.Write("a.log.1", "older");

  New(path).Log->Info("first");
  EXPECT_EQ(ReadFile(rotated), "older");

  New(path).Log->Info("second");
  EXPECT_TRUE(ReadFile(rotated).ends_with("[INFO] first\n"));
  EXPECT_EQ(unstamped(path), "[INFO] second\n");
}

TEST(Logger, SwitchesFilesOnlyWhenItCan) {
  const TempDir dir;
  // A regular file stands where a folder would be needed, so this path can never be opened.
  const std::string impossible = dir.Write("file", "") + "\\a.log";
  const auto [log, outcome] = New(impossible);
  EXPECT_FALSE(outcome.has_value());
  log->Info("nowhere yet");

  Must(log->Reopen(dir / "a.log"));
  // A failed switch must leave the current file open, or the next line would be lost.
  EXPECT_FALSE(log->Reopen(impossible).has_value());
  log->Info("still in a");

  // An empty path turns the file off without an error.
  Must(log->Reopen(""));
  EXPECT_EQ(log->Path(), "");
  log->Info("nowhere again");

  Must(log->Reopen(dir / "b.log"));
  EXPECT_THAT(log->Close(), Succeeds());
  EXPECT_THAT(log->Close(), Succeeds());
  // After closing, lines are dropped and the path is still reported.
  log->Info("closed");
  EXPECT_EQ(log->Path(), dir / "b.log");

  EXPECT_EQ(unstamped(dir / "a.log"), "[INFO] still in a\n");
  EXPECT_EQ(unstamped(dir / "b.log"), "");
}

TEST(Logger, LosesNoLineWhileThreadsWriteAndReopen) {
  const TempDir dir;
  const auto log = New(dir / "a.log").Log;
  // Four threads with 100 lines each make the 400 expected below. Each reopens the file ten times,
  // at 0, 10 and so on up to 90, while the others write.
  std::vector<std::jthread> writers(4);
  for (auto& writer : writers) {
    writer = std::jthread([&] {
      for (int i = 0; i < 100; ++i) {
        log->Info("whole");
        if (i % 10 == 0) Must(log->Reopen(dir / "a.log"));
      }
    });
  }
  // Joins the threads, so that all lines are written before the log is read.
  writers.clear();
  EXPECT_EQ(unstamped(dir / "a.log"), text::Join(std::vector<std::string>(400, "[INFO] whole\n"), ""));
}

}  // namespace
}  // namespace velqor::logging
