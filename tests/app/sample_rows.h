#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/rows.h"

namespace velqor::app {

// The inputs of the row building, held in memory.
struct SampleRows {
  config::Config Config = {.UpdateChannel = "stable", .Language = "en"};
  game::Info Game = {.PatchSuffix = ".qvp"};
  std::vector<patches::Patch> Installed;
  std::shared_ptr<manifest::Manifest> Catalog;
  NewestBackups Backups;

  // Both give a record that is valid until the next is added. Its name is its id in brackets.
  patches::Patch& Install(const std::string& id, const std::string& version = "1.0", bool enabled = true) {
    return Installed.emplace_back(patches::Patch{
        .ID = id, .Name = "[" + id + "]", .Enabled = enabled, .Version = version, .ManifestFound = true});
  }
  manifest::Patch& Offer(const std::string& id, const std::string& version = "1.0") {
    if (!Catalog) Catalog = std::make_shared<manifest::Manifest>();
    return Catalog->Patches.emplace_back(manifest::Patch{.ID = id, .Name = "[" + id + "]", .Version = version});
  }

  PatchList Rows() const { return BuildRows({Config, Game, Catalog}, Installed, Backups); }
  LoaderView Loader() const { return BuildLoaderView({Config, Game, Catalog}); }
};

}  // namespace velqor::app
