#include "base/path/path.h"
#include "core/fsutil/hash.h"
#include "platform/files/files.h"
#include "update/updater/sandbox.h"

namespace velqor::updater {
namespace {

using namespace support;
using testing::StartsWith;

constexpr const char* ModulePath = "velqor/corvana.qvp";

class Corvana : public Sandbox {
 protected:
  void replaceGame(const Tree& files) const {
    Must(files::RemoveAll(patchDir_));
    writeGame(files);
  }

  const std::string first_ = moduleBytes("corvana", "1.0");
};

TEST_F(Corvana, IsRecognisedUnderAnyNameAndKeepsItsState) {
  const Tree byHand{{"velqor/tuning.qvp.disabled", moduleBytes("corvana.parameters", "0.9")}};
  writeGame(byHand);
  Must(install(offerModule("corvana", "1.0")));
  EXPECT_TRUE(game() == (Tree{{"velqor/corvana.qvp.disabled", first_}}));

  renameInGame("velqor/corvana.qvp.disabled", "velqor/renamed.qvp");
  Must(rollBack("CORVANA.PARAMETERS"));
  EXPECT_TRUE(game() == byHand);
}

TEST_F(Corvana, PackageNeedsExactlyOneGenuineModuleInThePatchFolder) {
  const std::pair<Tree, std::string> cases[] = {
      {{{"velqor/data.bin", ""}}, "Corvana package is missing its primary module"},
      {{{ModulePath, "no DLL"}}, "cannot verify Corvana package identity: "},
      {{{ModulePath, MakeModule({.ID = "corvana", .Version = "", .ABI = 2})}},
       "Corvana package is missing its module version"},
      {{{ModulePath, first_}, {"velqor/second.qvp", ""}}, "ambiguous Corvana package modules"},
      {{{"other/corvana.qvp", first_}}, "Corvana module outside configured patch directory: other/corvana.qvp"},
  };
  for (const auto& [files, error] : cases) {
    EXPECT_THAT(install(offer("corvana", "1.0", files)), FailsWith(StartsWith(error)));
  }
}

TEST_F(Corvana, IsOnlyReplacedWhenItIsWhatItsReceiptSays) {
  Must(install(offerModule("corvana", "1.0")));
  const InstallRequest update = offerModule("corvana", "2.0");
  replaceGame({});
  EXPECT_THAT(rollBack("corvana"), FailsWith("Corvana receipt has no matching installed module"));
  const std::pair<Tree, std::string> cases[] = {
      {{{ModulePath, first_}, {"velqor/copy.qvp", first_}},
       "multiple installed Corvana modules; resolve the file conflict first"},
      {{{ModulePath, moduleBytes("fog", "1.0")}, {"velqor/moved.qvp", first_}},
       "refusing to replace unverified Corvana module at velqor/corvana.qvp"},
      {{{ModulePath, moduleBytes("corvana.parameters", "1.0")}}, "Corvana module identity does not match its receipt"},
      {{{ModulePath, moduleBytes("corvana", "1.1")}}, "Corvana version does not match its receipt"},
      {{{ModulePath, moduleBytes("corvana", "1.0.0")}}, "Corvana module hash does not match its receipt"},
  };
  for (const auto& [files, error] : cases) {
    replaceGame(files);
    EXPECT_THAT(install(update), FailsWith(error));
    EXPECT_THAT(rollBack("corvana"), FailsWith(error));
    EXPECT_TRUE(game() == files);
  }
}

TEST_F(Corvana, IsOnlyRolledBackToWhatWasSaved) {
  Must(install(offerModule("corvana", "1.0")));
  Must(install(offerModule("corvana", "2.0")));
  StoredBackup backup = Must(service_.LatestBackup("corvana"));
  const auto rewriteRecord = [&] { WriteFile(path::Join(backup.Dir, "backup.json"), formatBackup(backup.Record)); };

  const std::string foreign = moduleBytes("corvana.parameters", "1.0");
  WriteFile(path::Join(backup.Dir, "files", ModulePath), foreign);
  EXPECT_THAT(rollBack("corvana"), FailsWith("Corvana backup module hash mismatch: velqor/corvana.qvp"));

  backup.Record.Files.at(0).SHA256 = fsutil::HashBytes(foreign);
  rewriteRecord();
  EXPECT_THAT(rollBack("corvana"), FailsWith("Corvana backup module identity mismatch: velqor/corvana.qvp"));

  backup.Record.ID = "of another install";
  rewriteRecord();
  EXPECT_THAT(rollBack("corvana"), FailsWith("Corvana backup does not match the installed receipt"));
}

}  // namespace
}  // namespace velqor::updater
