#include "core/manifest/manifest.h"
#include "support/catalog_service.h"
#include "support/matchers.h"

namespace velqor {
namespace {

TEST(Samples, TheLauncherAcceptsBothCatalogs) {
  support::CatalogService service;
  service.PublishSamples();
  for (const char* game : {"orvik", "drosk"}) {
    const manifest::Manifest catalog = support::Must(manifest::Parse(service.CatalogJSON(game)));
    EXPECT_TRUE(catalog.Loader) << game;
    ASSERT_FALSE(catalog.Patches.empty()) << game;
    for (const manifest::Patch& patch : catalog.Patches) {
      for (const manifest::Dependency& dependency : patch.Dependencies)
        EXPECT_TRUE(catalog.Find(dependency.ID)) << patch.ID;
      for (const std::string& conflict : patch.Conflicts) EXPECT_TRUE(catalog.Find(conflict)) << patch.ID;
    }
  }
}

}  // namespace
}  // namespace velqor
