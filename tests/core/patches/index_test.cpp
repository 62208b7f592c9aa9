/*
 * Checks the installed index in memory: how records are found, replaced and removed, which
 * documents are refused, and when a recorded version applies to a file. Parsed keys stay as
 * written, while Set files a record under its lower-cased id, so lookups have to cope with both.
 */
#include "core/patches/index.h"

#include "support/matchers.h"

namespace velqor::patches {
namespace {

using namespace support;
using testing::ElementsAre;
using testing::Key;

TEST(Index, FindsRecordsByKeyOrID) {
  Index index = Must(ParseIndex(R"({"schema_version": 0, "patches": {"Edited": {"ID": "other", "files": null}}})"));
  index.Set({.ID = "MyPatch", .Version = "1"});
  // The lower-cased key is the same as above, so this replaces the record.
  index.Set({.ID = "MYPATCH", .Version = "2"});
  EXPECT_THAT(index.Patches, ElementsAre(Key("Edited"), Key("mypatch")));
  EXPECT_EQ(index.Get("myPatch").value().Version, "2");
  EXPECT_TRUE(index.Get("edited") && index.Get("OTHER"));

  // The id other belongs to the record keyed Edited and removes it; an absent id changes nothing.
  for (const char* id : {"other", "absent", "MyPatch"}) index.Remove(id);
  EXPECT_EQ(index, Index{});
}

TEST(Index, KeepsOneReceiptOfTheSpecialModule) {
  // Both ids name one module: setting the second drops the entry under the first, and either name
  // then finds it.
  Index index = Must(ParseIndex(R"({"patches": {"corvana": {"id": "CORVANA"}}})"));
  EXPECT_TRUE(index.Get("CORVANA.PARAMETERS"));
  index.Set({.ID = "corvana.parameters"});
  EXPECT_THAT(index.Patches, ElementsAre(Key("corvana.parameters")));
  EXPECT_TRUE(index.Get("corvana"));
}

TEST(Index, RefusesWhatItCannotTrust) {
  // Two receipts for one module fail the load rather than letting one win.
  const std::pair<std::string, std::string> cases[]{
      {R"({"schema_version": 2})", "unsupported patch index schema"},
      {R"({"patches": {"other": {"id": "corvana"}}})", R"(ambiguous Corvana receipt at "other")"},
      {R"({"patches": {"corvana": {"id": "corvana"}, "corvana.parameters": {"id": "corvana.parameters"}}})",
       R"(ambiguous Corvana receipt at "corvana.parameters")"},
      {R"({"patches": {"a": {"installed_at": "yesterday"}}})", "installed_at"},
      {R"({"patches": []})", "patches"},
  };
  for (const auto& [document, error] : cases) EXPECT_THAT(ParseIndex(document), FailsWith(testing::HasSubstr(error)));
}

TEST(Index, GivesAVersionOnlyToTheFileThatWasInstalled) {
  Index index;
  // Path and hash must both match, ignoring case and the disabled suffix. The first entry for
  // v/a.qvp decides, so cd finds nothing, and an empty recorded hash does not match an empty one.
  index.Set({.ID = "a", .Version = " 1 ", .Files = {{"v/a.qvp", "ab"}, {"v/a.qvp", "cd"}, {"v/b.qvp", ""}}});
  EXPECT_EQ(index.VersionFor("A", "v/A.qvp.disabled", "AB"), " 1 ");
  EXPECT_EQ(index.VersionFor("a", "v/a.qvp", "cd"), std::nullopt);
  EXPECT_EQ(index.VersionFor("a", "v/b.qvp", ""), std::nullopt);
  EXPECT_EQ(index.VersionFor("a", "v/c.qvp", "ab"), std::nullopt);

  // Asked for by this id, the record gives its version even for an unrelated path; asked for as
  // corvana, the path must be the primary file.
  index.Set({.ID = "corvana.parameters", .Version = "2", .PrimaryFile = "v/c.qvp"});
  EXPECT_EQ(index.VersionFor("corvana.parameters", "anything", ""), "2");
  EXPECT_EQ(index.VersionFor("corvana", "v/C.qvp.disabled", ""), "2");
  EXPECT_EQ(index.VersionFor("corvana", "anything", ""), std::nullopt);

  index.Set({.ID = "blank", .Version = " "});
  EXPECT_EQ(index.VersionFor("blank", "", ""), std::nullopt);
}

}  // namespace
}  // namespace velqor::patches
