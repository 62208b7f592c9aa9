#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/modules.h"
#include "support/temp_dir.h"

namespace velqor::support {

// How the stand-in game was started.
struct GameRun {
  uint32_t ProcessID = 0;
  std::string WorkingDir;
  std::string CommandLine;
};

// An installation of "orvik" or "drosk" in a temporary folder: a stand-in game that really runs, and an empty patch
// folder. Windows only. Each test program has a Wine prefix of its own, so none sees another's game running.
class GameFolder {
 public:
  explicit GameFolder(std::string_view game = "orvik");
  ~GameFolder();  // stops the game

  // The installation is the folder ORVIK or DROSK in Parent(), where a launcher that lies in Parent() finds it.
  const TempDir& Parent() const { return parent_; }
  const std::string& Path() const { return path_; }
  std::string operator/(std::string_view relative) const;
  std::string ExePath() const;
  std::string PatchDir() const;

  Tree Files() const { return ReadTree(path_); }

  // These return the file's full path. A module is named after its id, with the game's suffix.
  std::string Write(std::string_view relative, std::string_view bytes) const;
  std::string AddModule(const Module& module, bool enabled = true) const;
  std::string AddLoader(std::string_view version, std::string_view dllName = "version.dll") const;

  // Starts the game and waits until it runs. It changes nothing in the installation.
  GameRun StartGame() const;

  // Waits until the game runs, whoever started it.
  GameRun WaitForGame() const;

  // Tells the game to end, if it runs, and waits until it is gone. Left alone, it ends after two minutes.
  void StopGame() const;

 private:
  std::string recordPath() const;

  TempDir parent_;
  bool drosk_;
  std::string path_;
};

}  // namespace velqor::support
