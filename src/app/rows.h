#pragma once

#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>

#include "app/snapshot.h"
#include "core/game/inspect.h"
#include "core/patches/patch.h"

// What is installed and what the catalog offers, put side by side. Nothing here fails or looks at a disk.
namespace velqor::app {

// The changes of the game folder that were cut short, and wait to be taken back.
struct CutShortChanges {
  std::set<std::string> PatchIDs;  // canonical, in lower case
  bool Loader = false;

  bool operator==(const CutShortChanges&) const = default;
};

// What every row is held against. Rows share their long texts with the catalog, and keep it alive.
struct RowContext {
  const config::Config& Config;
  const game::Info& Game;
  const std::shared_ptr<const manifest::Manifest>& Catalog;  // null when none is loaded
  const CutShortChanges& CutShort = NoneCutShort;

  static inline const CutShortChanges NoneCutShort{};
};

// The newest committed backup of each patch that has one: the name of its folder, by canonical id in lower case.
using NewestBackups = std::map<std::string, std::string>;

// A row for every installed patch, and for every other patch of the selected channel.
PatchList BuildRows(const RowContext& context, std::span<const patches::Patch> installed, const NewestBackups& backups);

LoaderView BuildLoaderView(const RowContext& context);

// The catalog's loader for the selected channel; null when there is none.
const manifest::LoaderUpdate* OfferedLoader(const RowContext& context);

std::string_view LoaderININame(const config::Config& config);

}  // namespace velqor::app
