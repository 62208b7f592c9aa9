#pragma once

#include <memory>
#include <string_view>

#include "app/runtime.h"

// Finding the game's installation.
namespace velqor::app {

// The installation at `path`, which counts from the launcher's folder; for a blank path, the one beside the launcher.
Result<game::Info> LocateGame(const config::Paths& paths, std::string_view gameID, std::string_view path);

// What the game's state says where `LocateGame` failed: at most the folder, and why.
game::Info MissingGame(const config::Paths& paths, std::string_view gameID, std::string_view path, const Error& why);

std::shared_ptr<patches::Manager> NewManager(const Runtime& runtime, const game::Info& game);

// Looks for the active profile's game, and gives it a new patch manager. A failure becomes the game's warning.
void DetectGame(Runtime& runtime, State& state);

}  // namespace velqor::app
