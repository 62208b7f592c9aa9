/*
 * Holds a constant Spec for each of the two games, chooses between them by id, and recognises the
 * file names a loader DLL may have.
 */
#include "core/game/games.h"

#include <algorithm>

#include "base/path/path.h"
#include "base/text/text.h"
#include "core/manifest/ids.h"

namespace velqor::game {
namespace {

constexpr Spec Orvik{.ID = manifest::OrvikGame,
                     .DisplayName = "ORVIK",
                     .ExeName = "orvik.exe",
                     .LoaderName = "velqor",
                     .LoaderINI = "velqor.ini",
                     .LoaderLog = "velqor.log",
                     .Modules = patches::QvpFormat};

constexpr Spec Drosk{.ID = manifest::DroskGame,
                     .DisplayName = "DROSK",
                     .ExeName = "drosk.exe",
                     .LoaderName = "dravqor",
                     .LoaderINI = "dravqor.ini",
                     .LoaderLog = "dravqor.log",
                     .Modules = patches::QzpFormat};

}  // namespace

// The reference is to a constant that lives as long as the program, so callers may keep it.
const Spec& SpecFor(std::string_view gameID) { return text::EqualFold(text::Trim(gameID), Drosk.ID) ? Drosk : Orvik; }

bool SupportedLoaderDLL(std::string_view name) {
  // Only the given name is lowered, so the entries of LoaderDLLNames must be in lower case:
  // "bin\DDRAW.DLL" is looked up as "ddraw.dll".
  return std::ranges::find(LoaderDLLNames, text::Lower(path::Base(name))) != LoaderDLLNames.end();
}

}  // namespace velqor::game
