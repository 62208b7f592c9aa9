#include "support/game_folder.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <sstream>
#include <thread>

#include "base/path/path.h"
#include "platform/files/files.h"
#include "platform/process/process.h"
#include "support/matchers.h"

namespace velqor::support {
namespace {

using namespace std::chrono_literals;

// Whether `done` came true in time.
bool eventually(auto done) {
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// None while the game has not finished writing it.
std::optional<GameRun> readRecord(std::string_view path) {
  std::istringstream lines(files::ReadAll(path).value_or(""));
  GameRun run;
  lines >> run.ProcessID >> std::ws;
  if (!std::getline(lines, run.WorkingDir) || !std::getline(lines, run.CommandLine)) return std::nullopt;
  return run;
}

bool isListed(uint32_t id) {
  return std::ranges::count(process::List().value_or(std::vector<process::Entry>()), id, &process::Entry::ID) > 0;
}

}  // namespace

GameFolder::GameFolder(std::string_view game) : drosk_(game == "drosk"), path_(parent_ / (drosk_ ? "DROSK" : "ORVIK")) {
  WriteFile(ExePath(), Fixture(path::Base(ExePath())));
  Must(files::MkdirAll(PatchDir()));
}

GameFolder::~GameFolder() { StopGame(); }

std::string GameFolder::operator/(std::string_view relative) const { return path::Join(path_, relative); }
std::string GameFolder::ExePath() const { return *this / (drosk_ ? "drosk.exe" : "orvik.exe"); }
std::string GameFolder::PatchDir() const { return *this / (drosk_ ? "dravqor" : "velqor"); }
std::string GameFolder::recordPath() const { return path_ + ".run"; }

std::string GameFolder::Write(std::string_view relative, std::string_view bytes) const {
  const std::string file = *this / relative;
  WriteFile(file, bytes);
  return file;
}

std::string GameFolder::AddModule(const Module& module, bool enabled) const {
  const std::string name = module.ID + (drosk_ ? ".qzp" : ".qvp") + (enabled ? "" : ".disabled");
  return Write(path::Join(path::Base(PatchDir()), name), MakeModule(module));
}

std::string GameFolder::AddLoader(std::string_view version, std::string_view dllName) const {
  return Write(dllName, MakeLoader(version));
}

GameRun GameFolder::StartGame() const {
  Must(process::Process::Start({.Path = ExePath(), .Dir = path_}));
  return WaitForGame();
}

GameRun GameFolder::WaitForGame() const {
  std::optional<GameRun> run;
  if (!eventually([&] { return run = readRecord(recordPath()); })) throw std::runtime_error("the game did not start");
  return *run;
}

void GameFolder::StopGame() const {
  const std::optional<GameRun> run = readRecord(recordPath());
  if (!run) return;
  EXPECT_THAT(files::Remove(recordPath()), Succeeds());
  EXPECT_TRUE(eventually([&] { return !isListed(run->ProcessID); })) << "the game did not end";
}

}  // namespace velqor::support
