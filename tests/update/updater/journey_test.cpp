/*
 * Takes one patch through install, update and two rollbacks with a server that uses TLS, then
 * installs the loader under two DLL names. The trees and the index text saved on the way are what
 * the rollbacks are compared with, so the steps depend on their order. The loader part relies on
 * the game folder being back at its original single file.
 */
#include "update/updater/sandbox.h"

namespace velqor::updater {
namespace {

using namespace support;
using testing::IsEmpty;
using Journey = Sandbox;

TEST_F(Journey, FromTheSignedCatalogToTheGameFolderAndBack) {
  CatalogService server(Transport::TLS);
  writeGame({{"data/sky.dat", "original"}});
  const Tree original = game();

  server.PublishPatch({"fog", "1.0", {{"velqor/fog.qvp", moduleBytes("fog", "1.0")}, {"data/sky.dat", "grey"}}});
  Must(install(fetchOffer(server, "fog")));
  const Tree first = game();
  const std::string firstIndex = ReadFile(paths_.InstalledIndexFile);
  EXPECT_EQ(first.at("data/sky.dat"), "grey");

  const Tree second{{"velqor/fog.qvp", moduleBytes("fog", "2.0")}, {"data/sky.dat", "white"}, {"fog.ini", "thick=1"}};
  server.PublishPatch({"fog", "2.0", second});
  server.PublishLoader({"3.1", {{"velqor.ini", "[loader]"}}});
  const InstallRequest update = fetchOffer(server, "fog");
  EXPECT_THAT(service_.ReadCatalogINI({}, update.Entry, update.CatalogSource, "fog.ini"), Gives("thick=1"));
  EXPECT_EQ(Must(install(update)).Version, "2.0");
  EXPECT_TRUE(game() == second);
  EXPECT_EQ(server.Requests(CatalogService::FilesPath).size(), 2u) << "the install reuses the INI's download";

  EXPECT_EQ(Must(rollBack("fog")).PreviousVersion, "1.0");
  EXPECT_TRUE(game() == first);
  EXPECT_EQ(ReadFile(paths_.InstalledIndexFile), firstIndex);
  Must(rollBack("fog"));
  EXPECT_EQ(game(), original);

  const manifest::LoaderUpdate& loader = *update.Manifest->Loader;
  std::string previous;
  for (const std::string name : {"version.dll", "winmm.dll"}) {
    // The exchange hands over the former name and stores the new one: first an empty name, then
    // "version.dll", which the second install must therefore remove.
    Must(service_.InstallLoader({}, {loader, gameDir_, name, std::exchange(previous, name), update.CatalogSource}));
    EXPECT_TRUE(game() == (Tree{*original.begin(), {name, MakeLoader("3.1")}, {"velqor.version", "3.1"}})) << name;
  }
  EXPECT_THAT(service_.ReadLoaderCatalogINI({}, loader, update.CatalogSource, "velqor.ini"), Gives("[loader]"));

  // A new service on the same folders has nothing in memory, so the manifest must come from the
  // disk.
  const auto cached = Must(Service(paths_).LoadCache(server.CatalogURL(), "stable"));
  EXPECT_TRUE(cached && *cached->Manifest == *update.Manifest);
  EXPECT_THAT(leftovers(), IsEmpty());
}

}  // namespace
}  // namespace velqor::updater
