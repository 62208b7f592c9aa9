/*
 * Scans a temporary folder tree with a real Manager and checks the patches and warnings that come
 * back. A module's details are put together from its embedded record, a sidecar JSON file, the
 * installed index and its file name, so the tests plant files that disagree and look at which
 * source wins. The manager scans the v folder and has its parent as game folder, which is why
 * relative paths begin with v/. Trouble with a single file becomes a warning, while a folder that
 * cannot be listed fails the scan.
 */
#include <windows.h>

#include "core/fsutil/hash.h"
#include "core/patches/index.h"
#include "core/patches/manager.h"
#include "platform/files/native.h"
#include "support/file_faults.h"
#include "support/matchers.h"
#include "support/modules.h"
#include "support/temp_dir.h"

namespace velqor::patches {
namespace {

using namespace support;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::StartsWith;

class Scan : public testing::Test {
 protected:
  // The default bytes hold no module record, so such a file gets its details from a sidecar, the
  // index or its name.
  std::string add(const std::string& name, std::string_view bytes = "no module") {
    return game.Write("v/" + name, bytes);
  }
  ScanResult scan() { return Must(manager.Scan()); }

  std::vector<std::string> scanned(std::string Patch::* field) {
    std::vector<std::string> values;
    // Every call scans afresh. Binding the loop to a member of the temporary result keeps that
    // result alive until the loop ends.
    for (const Patch& patch : scan().Patches) values.push_back(patch.*field);
    return values;
  }

  const TempDir game;
  const std::string indexFile = game / "installed.json";
  // Uses game and indexFile, so it must stay declared after them.
  const Manager manager{game / "v", game.Path(), indexFile, QvpFormat, {}, logging::New(game / "log").Log};
};

TEST_F(Scan, OnlyAFolderThatCannotBeListedFails) {
  // The v folder does not exist yet, which counts as no patches, and the malformed index brings no
  // warning.
  game.Write("installed.json", "not read yet");
  EXPECT_THAT(scan(), FieldsAre(testing::IsEmpty(), testing::IsEmpty()));
  game.Write("v", "a file");
  EXPECT_THAT(manager.Scan(), FailsWith(StartsWith("read patch directory: ")));
}

TEST_F(Scan, DescribesAModuleByItsRecord) {
  const std::string module = Fixture("abi3.qvp");
  const std::string path = add("Nacht.QVP.disabled", module);
  // Each of these holds a valid module, so name or place alone rules it out: another format, a
  // blank stem, a file in a subfolder, another extension.
  for (const char* ignored : {"other.qzp", " .qvp", "folder.qvp/inner.qvp", "readme.txt"}) add(ignored, module);

  // SHA256 is left empty here: a module whose version is known from its record is not hashed.
  const Patch expected{.ID = "night-racing",
                       .Name = "Night Racing",
                       .Stem = "Nacht",
                       .FileName = "Nacht.QVP.disabled",
                       .Path = path,
                       .RelPath = "v/Nacht.QVP.disabled",
                       .Version = "1.4.2",
                       .VersionSource = VersionOrigin::Embedded,
                       .Size = std::ssize(module),
                       .Known = true,
                       .Description = "Races after dark.",
                       .Dependencies = {{"headlights", "1.0", "2.0", true, true}, {.ID = "rear-mirror", .After = true}},
                       .Conflicts = {"day-only", "fixed.sky"},
                       .PrimaryFile = "v/Nacht.QVP.disabled",
                       .Priority = 30,
                       .ABI = 3,
                       .ManifestFound = true,
                       .MinLoaderVersion = "v20240229"};
  EXPECT_THAT(scan(), FieldsAre(ElementsAre(expected), testing::IsEmpty()));
  // Without a game folder, RelPath is just the file name.
  EXPECT_EQ(Must(NewManagerForFormat(game / "v", "", indexFile, QzpFormat)->Scan()).Patches.at(0).RelPath, "other.qzp");
}

TEST_F(Scan, NamesOtherFilesAfterThemselvesAndSortsByName) {
  // Underscores, hyphens and dots turn into spaces and words gain capitals; ___ would have nothing
  // left, so it stays as it is.
  for (const char* name : {"my_cool-PATCH.final.qvp", "___.qvp", "Corvana.Parameters.qvp", "über.qvp"}) add(name);
  // Control characters and an invalid byte leave nothing of this id, so the stem z takes its
  // place, while the name alpha is kept.
  add("z.qvp", MakeModule({.ID = "\x01\x7F\xFF", .Name = "alpha", .ABI = 1}));
  add("long.qvp");
  // Once the blanks and the control character are gone, 126 letters and the two bytes of ä make
  // 128. The ö would exceed that and is dropped whole, not split.
  add("long.qvp.json", R"({"id": " \u0001 )" + std::string(126, 'x') + R"(äö"})");

  EXPECT_THAT(scanned(&Patch::Name),
              ElementsAre("___", "alpha", "Corvana Parameters", "Long", "My Cool Patch Final", "Über"));
  EXPECT_THAT(scanned(&Patch::ID),
              ElementsAre("___", "z", "corvana", std::string(126, 'x') + "ä", "my_cool-PATCH.final", "über"));
  const Patch unknown = scan().Patches.at(0);
  EXPECT_EQ(unknown.Version, "Unknown");
  // A file without a version is hashed, as the index matches files by hash.
  EXPECT_EQ(unknown.SHA256, fsutil::HashBytes("no module"));
  EXPECT_FALSE(unknown.Known || unknown.ManifestFound || unknown.ManifestError.empty());
}

TEST_F(Scan, ASidecarSuppliesWhatTheRecordLacks) {
  const std::string members = R"("name": "Side", "version": " 1.2 ", "description": "Told", "id": " told ",
                                 "dependencies": ["B", "b", " ", "c"], "conflicts": [" DAY-only", "x", "X", ""])";
  add("bare.qvp");
  // Sidecar names match in any case, and one named for the disabled state also serves the enabled
  // file.
  add("BARE.qvp.disabled.JSON", "{" + members + "}");
  add("full.qvp", Fixture("abi3.qvp"));
  // The record keeps its id, version and dependencies; the sidecar's description replaces the
  // record's, and its conflicts are added unless already listed, so DAY-only adds nothing.
  add("full.meta.json", "{" + members + "}");
  // A recorded version of Unknown counts as missing, which lets the sidecar supply 3.
  add("old.qvp", MakeModule({.ID = "old", .Version = "Unknown", .Name = "", .ABI = 2}));
  add("old.qvp.json", R"({"version": "3"})");

  EXPECT_THAT(scanned(&Patch::ID), ElementsAre("night-racing", "old", "told"));
  EXPECT_THAT(scanned(&Patch::Version), ElementsAre("1.4.2", "3", "1.2"));
  EXPECT_THAT(scanned(&Patch::Description), ElementsAre("Told", "", "Told"));
  const auto patches = scan().Patches;
  EXPECT_EQ(patches.at(0).Dependencies.at(0).ID, "headlights");
  EXPECT_THAT(patches[0].Conflicts, ElementsAre("day-only", "fixed.sky", "x"));
  // Dependencies given as plain strings become required ones; blanks and repeats in another case
  // are dropped.
  EXPECT_THAT(patches.at(2).Dependencies,
              ElementsAre(Dependency{.ID = "B", .Required = true}, Dependency{.ID = "c", .Required = true}));
  EXPECT_EQ(patches[2].VersionSource, VersionOrigin::Sidecar);
  EXPECT_TRUE(patches[2].Known && patches[2].SHA256.empty());
}

TEST_F(Scan, PassesOverSidecarsThatAreFoldersOrTooLarge) {
  const auto padded = [](const char* name, size_t size) {
    // The text up to the name's closing quote is 12 bytes for a one-letter name. Spaces before the
    // brace fill the rest, giving valid JSON of exactly the size asked for.
    return fmt::format(R"({{"name": "{}"{:>{}})", name, '}', size - 12);
  };
  add("a.qvp");
  // This makes a folder of the first sidecar name. The next candidate is one byte over 1 MiB, so
  // the third, exactly at the limit, is used.
  add("a.qvp.meta.json/inner");
  add("a.qvp.json", padded("A", 1'048'577));
  add("a.meta.json", padded("B", 1'048'576));
  add("a.qvp.disabled.json", "not reached");
  EXPECT_THAT(scanned(&Patch::Name), ElementsAre("B"));
}

TEST_F(Scan, TheIndexGivesVersionsToUnchangedFiles) {
  Index index;
  for (const std::string id : {"changed", "corvana.parameters", "Same"}) {
    // The index lists the enabled names while the files are disabled, which does not hinder the
    // match. Only the edited file has another hash and stays Unknown.
    index.Set({.ID = id, .Version = "2.5", .Files = {{"v/" + id + ".qvp", fsutil::HashBytes("installed")}}});
    add(id + ".qvp.disabled", id == "changed" ? "edited" : "installed");
  }
  Must(index.Save(indexFile));
  EXPECT_THAT(scanned(&Patch::Version), ElementsAre("Unknown", "2.5", "2.5"));
  const Patch same = scan().Patches.at(2);
  EXPECT_TRUE(same.Known && same.VersionSource == VersionOrigin::Index);
}

TEST_F(Scan, WarnsAndGoesOn) {
  game.Write("installed.json", R"({"schema_version": 2})");
  // The ids twin and TWIN are the same patch. Enabled files come before disabled ones and then
  // sort by name without regard to case, so b.qvp leads and supplies the id and the sidecar
  // warning.
  add("a.qvp.disabled", MakeModule({.ID = "twin"}));
  add("a.meta.json", "only the first file's sidecar is reported");
  add("C.qvp", MakeModule({.ID = "twin"}));
  add("b.qvp", MakeModule({.ID = "TWIN", .ABI = 1}));
  add("b.qvp.json", R"({"version": "x"})");
  const std::string locked = add("locked.qvp");
  // A share mode of 0 keeps others from opening the file while this handle lives, so hashing it
  // fails.
  const auto exclusive = Must(files::native::Open(locked, {GENERIC_READ, 0, OPEN_EXISTING, 0}));

  const std::string sidecar = "Cannot read b.qvp.json: sidecar contains an invalid version";
  const std::string conflict = "multiple files map to the same patch: b.qvp, C.qvp, a.qvp.disabled";
  const auto [patches, warnings] = scan();
  EXPECT_THAT(
      warnings,
      ElementsAre(
          FieldsAre(WarningCode::Index, "Installed patch index is unreadable: unsupported patch index schema", ""),
          FieldsAre(WarningCode::Hash, StartsWith("Cannot hash locked.qvp: "), "locked"),
          FieldsAre(WarningCode::Sidecar, sidecar, "TWIN"), FieldsAre(WarningCode::FileConflict, conflict, "TWIN")));
  EXPECT_EQ(patches.at(1).FileConflict, conflict);
  EXPECT_THAT(patches[1].Warnings, ElementsAre(sidecar, conflict));
  EXPECT_THAT(ReadFile(game / "log"), testing::EndsWith("[WARN] load patch index: unsupported patch index schema\n"));
}

TEST_F(Scan, OpensEachModuleOnceAndReadsLittleOfIt) {
  constexpr int Modules = 50;
  for (int i = 0; i < Modules; ++i) {
    // The long tail would need extra reads if a scan went through whole files.
    add(fmt::format("{}.qvp", i), MakeModule({.ID = std::to_string(i)}) + std::string(100'000, 'x'));
  }
  std::map<std::string_view, int> calls;
  const FileFaults counter([&](const FileOperation& operation) {
    ++calls[operation.Function];
    // Returning false injects no fault, so the calls are counted and still take effect.
    return false;
  });
  EXPECT_EQ(scan().Patches.size(), size_t{Modules});
  // Opening a module twice, or trying to open sidecars that do not exist, would break this count.
  EXPECT_EQ(calls["CreateFileW"], Modules + 1);  // and the index
  EXPECT_LE(calls["ReadFile"], 2 * Modules);
}

}  // namespace
}  // namespace velqor::patches
