/*
 * Checks how a catalog in JSON is parsed, normalized, validated and filtered by channel. Small
 * builders produce valid records, and each test case appends members that override or add to the
 * valid ones, so a row differs from a good record in just what it names. Cases then go through
 * parse or parsePatch, and errors are compared with their prefix, which says where in the catalog
 * the fault lies. Limits are tried at the last accepted value and one above it.
 */
#include "core/manifest/manifest.h"

#include "core/fsutil/paths.h"
#include "core/manifest/manifest_json.h"
#include "support/matchers.h"

namespace velqor::manifest {
namespace {

using namespace support;
using testing::ElementsAre;
using testing::StartsWith;
using Case = std::pair<std::string, std::string>;

// Capitals on purpose: parsed hashes are expected in lower case.
const std::string Hash(64, 'A');
const std::string LowerHash(64, 'a');

// Valid records. The last of repeated members counts, so `members` can replace any.
std::string release(std::string_view members) {
  // Doubled braces stand for single ones in the format. The comma before the members means that
  // they must not be empty.
  return fmt::format(R"({{"version": "1.5", "url": "https://example.org/a", "sha256": "{}", {}}})", Hash, members);
}
// The default only fills the place after that comma; a size of 0 is valid for a patch.
std::string patch(std::string_view members = R"("size": 0)") {
  return release(fmt::format(R"("id": "a", {})", members));
}
std::string loader(std::string_view members) {
  // Unlike a patch, a loader needs a size above 0 and at least one file.
  return release(fmt::format(R"("size": 1, "files": [{{"path": "version.dll", "sha256": "{}"}}], {})", Hash, members));
}
Result<Manifest> parse(std::string_view members) {
  // The schema version comes first so that a case can override it as well.
  return Parse(fmt::format(R"({{"schema_version": 1, {}}})", members));
}
Result<Manifest> parsePatch(std::string_view members) { return parse(R"("patches": [)" + patch(members) + "]"); }

// Pads an empty string with the digit 1 to the given width: a size of 3 gives "111". Ones are
// valid in an ID, a version and a hash alike, so nothing but the length can be at fault.
std::string longText(std::string_view name, size_t size) { return fmt::format(R"("{}": "{:1<{}}")", name, "", size); }

// A list member, or with braces an object, whose elements are `element` with its "#" replaced by their position.
std::string many(std::string_view name, const std::string& element, size_t count, std::string_view brackets = "[]") {
  std::string list = fmt::format(R"("{}": {})", name, brackets[0]);
  for (size_t i = 0; i < count; ++i) {
    // The element must contain a "#", or replace throws. Only the first one is replaced: "#" with
    // a count of 2 gives "0" and "1".
    list += std::string(element).replace(element.find('#'), 1, std::to_string(i)) + ",";
  }
  // Turns the last comma into the closing bracket, so the count must be at least 1.
  list.back() = brackets[1];
  return list;
}

TEST(Manifest, BringsAPatchIntoItsNormalForm) {
  // Blank text counts as missing, null is accepted, and plain HTTP is allowed here because the
  // host is the local machine.
  const Manifest catalog = Must(parsePatch(R"("name": " ", "channel": " Beta ", "unknown": [1], "readme": null,
      "changelog_url": " ", "url": " http://[::1]:8/a ",
      "dependencies": ["b", {"id": "c", "required": false, "after": true}, {"id": "d", "min_version": "1"}],
      "files": [{"path": "a/readme.txt"}, {"path": "B\\.\\Mod.QVP", "sha256": ")" +
                                           Hash + R"("}, {"path": "c.qzp"}],
      "changelog": [{"version": "1.0", "notes": "first"}, {"version": "1.5", "from_version": "1.5"},
                    {"version": "1.0.0", "notes": "second"}],
      "changelog_localized": {"pt_br-2": [{"version": "0.9"}, {"version": "0.10"}]})"));
  const Patch& entry = catalog.Patches.at(0);
  // A blank name is replaced by the ID.
  EXPECT_EQ(entry.Name, "a");
  EXPECT_EQ(entry.Channel, "beta");
  EXPECT_EQ(entry.SHA256, LowerHash);
  EXPECT_EQ(entry.Files.at(1), (File{"B/Mod.QVP", LowerHash}));
  // With no primary file given, the first patch file is chosen, whatever the case of its suffix:
  // readme.txt is passed over, and c.qzp comes too late.
  EXPECT_EQ(entry.PrimaryFile, "B/Mod.QVP");
  // A dependency may be a bare ID or an object, and it is required unless the object says
  // otherwise.
  EXPECT_THAT(entry.Dependencies,
              ElementsAre(Dependency{.ID = "b", .Required = true}, Dependency{.ID = "c", .After = true},
                          Dependency{.ID = "d", .MinVersion = "1", .Required = true}));
  // Newest first. 1.0 and 1.0.0 are equal as versions, so these two keep the order they had in the
  // document.
  EXPECT_THAT(entry.Changelog, ElementsAre(ChangelogEntry{"1.5", "", "1.5"}, ChangelogEntry{"1.0", "first"},
                                           ChangelogEntry{"1.0.0", "second"}));
  // Version parts are compared as numbers, so 0.10 is newer than 0.9.
  EXPECT_EQ(entry.ChangelogLocalized.at("pt_br-2").at(0).Version, "0.10");
  // Writing out the normal form and parsing it again must change nothing.
  EXPECT_THAT(Parse(json::Marshal(catalog)), Gives(catalog));
}

TEST(Manifest, RefusesInvalidCatalogs) {
  // Where a row has two faults, as with both minimum versions, the message shows which check comes
  // first. IDs that differ only in case are duplicates, and a null entry is read as a patch with
  // an empty ID.
  const Case cases[]{
      {R"("schema_version": 2)", "unsupported manifest schema version 2"},
      {R"("channel": "Nightly")", R"(unsupported channel "Nightly")"},
      {R"("game": "ORVIK")", R"(unsupported game "ORVIK")"},
      {R"("min_loader_version": "x", "min_launcher_version": "y")", R"(invalid minimum launcher version "y")"},
      {R"("min_loader_version": "x")", R"(invalid minimum loader version "x")"},
      {many("patches", R"({"id": "#"})", 10'001), "manifest contains too many patches (10001)"},
      {R"("patches": [)" + patch() + "," + patch(R"("id": "A")") + "]", R"(duplicate patch id "A")"},
      {R"("patches": [)" + patch() + ", null]", R"(patch #1 (""): invalid id)"},
      {R"("patches": [{"dependencies": [7]}])", "parse manifest: "},
      {R"("patches": [{"size": 1.5}])", "parse manifest: "},
      {R"("x": )" + std::string(100'000, '['), "parse manifest: "},
  };
  for (const auto& [members, error] : cases) EXPECT_THAT(parse(members), FailsWith(StartsWith(error)));
  // A missing schema version is read as 0, which is refused here.
  EXPECT_THAT(Parse("{}"), FailsWith("unsupported manifest schema version 0"));
}

TEST(Manifest, RefusesInvalidPatches) {
  // The valid record has version 1.5, which is what the changelog rows are measured against. All
  // conflict IDs are checked for their form before any is compared with the patch's own. File
  // paths are compared after cleaning and without case, even beyond ASCII, so "ä" and "./Ä"
  // collide.
  const Case cases[]{
      {R"("version": "x")", R"(invalid version "x")"},
      {R"("url": " ")", "package URL: URL is empty"},
      {R"("url": "https://[")", "package URL: invalid https://[: "},
      {R"("url": "https://me@example.org")", R"(package URL: invalid URL "https://me@example.org")"},
      {R"("url": "http://example.org")", R"(package URL: URL "http://example.org" must use HTTPS)"},
      {R"("changelog_url": "ftp://localhost")", R"(changelog URL: unsupported URL scheme in "ftp://localhost")"},
      {longText("sha256", 63), "invalid package SHA-256"},
      {longText("version", 129), "version is too long"},
      {longText("changelog_url", 4097), "URL is too long"},
      {R"("size": -1)", "invalid package size"},
      {R"("channel": "alpha")", R"(unsupported channel "alpha")"},
      {R"("dependencies": ["-b"])", R"(invalid dependency id "-b")"},
      {R"("dependencies": ["A"])", "patch depends on itself"},
      {R"("dependencies": [{"id": "b", "min_version": "x"}])", R"(dependency "b" has invalid minimum version "x")"},
      {R"("dependencies": [{"id": "b", "max_version": "x"}])", R"(dependency "b" has invalid maximum version "x")"},
      {R"("conflicts": ["A", "b c"])", R"(invalid conflict id "b c")"},
      {R"("conflicts": ["A"])", "patch conflicts with itself"},
      {R"("min_loader_version": "x")", R"(invalid minimum loader version "x")"},
      {R"("files": [{"path": "../a"}])", R"(file "../a": unsafe path: path traversal "../a")"},
      {R"("files": [{"path": "ä"}, {"path": "./Ä"}])", R"(duplicate file path "Ä")"},
      {R"("files": [{"path": "a", "size": -1}])", R"(file "a" has negative size)"},
      {R"("files": [{"path": "a", "sha256": "0"}])", R"(file "a" has invalid SHA-256)"},
      {R"("primary_file": "/a")", R"(primary file: unsafe path: absolute path "/a")"},
      {R"("changelog": [{"version": "1"}, {"version": " 1"}])", "changelog #1: invalid version"},
      {R"("changelog": [{"version": "2.0"}])", "changelog #0: version exceeds package version"},
      {R"("changelog": [{"version": "1", "from_version": "1.1"}])", "changelog #0: invalid from_version"},
      {R"("changelog": [{"version": "1", )" + longText("notes", 32'769) + "}]", "changelog notes too long"},
      {R"("changelog_localized": {"pt-BR": []})", R"(invalid changelog locale "pt-BR")"},
      {R"("changelog_localized": {"de": [{}]})", R"(changelog locale "de": changelog #0: invalid version)"},
  };
  for (const auto& [members, error] : cases) {
    // Positions count from 0, and the patch's ID follows in quotes.
    EXPECT_THAT(parsePatch(members), FailsWith(StartsWith(R"(patch #0 ("a"): )" + error)));
  }
  // The cause must survive the prefixes added around it, so that callers can still recognize an
  // unsafe path.
  EXPECT_THAT(parsePatch(R"("files": [{"path": "nul"}])"), FailsAs(fsutil::ErrUnsafePath));
}

TEST(Manifest, AcceptsPatchesUpToEachLimit) {
  // Each entry's notes are exactly as long as one entry allows, so only their sum can go over:
  // four make 131,072 characters, and a fifth is too much.
  const std::string longEntry = R"({"version": "1.0.#", )" + longText("notes", 32'768) + "}";
  const std::tuple<std::function<std::string(size_t)>, size_t, std::string> cases[]{
      {[](size_t n) { return longText("id", n); }, 64, "invalid id"},
      {[](size_t n) { return longText("name", n); }, 256, "name is too long"},
      {[](size_t n) { return longText("description", n); }, 32'768, "description is too long"},
      {[](size_t n) { return longText("readme", n); }, 131'072, "README is too long"},
      {[](size_t n) { return many("dependencies", R"("#")", n); }, 256, "too many dependency entries"},
      {[](size_t n) { return many("conflicts", R"("#")", n); }, 256, "too many dependency entries"},
      {[](size_t n) { return many("changelog", R"({"version": "0.#"})", n); }, 256, "too many changelog entries"},
      {[&](size_t n) { return many("changelog", longEntry, n); }, 4, "changelog notes too long"},
      {[](size_t n) { return many("changelog_localized", R"("l#": [])", n, "{}"); }, 16, "too many changelog locales"},
  };
  for (const auto& [members, limit, error] : cases) {
    EXPECT_TRUE(parsePatch(members(limit)).has_value()) << error;
    // Only the end is compared because the message quotes the ID, which the first row replaces.
    EXPECT_THAT(parsePatch(members(limit + 1)), FailsWith(testing::EndsWith(error)));
  }
  // The catalog's own limit needs whole valid patches with IDs of their own, so it is tried apart
  // from the table.
  EXPECT_EQ(Must(parse(many("patches", patch(R"("id": "#")"), 10'000))).Patches.size(), 10'000u);
}

TEST(Manifest, RefusesInvalidLoaders) {
  // Has no version or size, only the path and the hash.
  const std::string file = R"({"path": "f#", "sha256": ")" + Hash + R"("})";
  EXPECT_TRUE(parse(R"("loader": )" + loader(many("files", file, 64))).has_value());
  // The duplicate row uses the file template twice without filling in the "#", which is then just
  // part of the name. As with patches, the changelog is measured against version 1.5.
  const Case cases[]{
      {R"("version": "")", R"(invalid version "")"},
      {R"("url": "")", "loader URL: URL is empty"},
      {R"("sha256": "")", "invalid loader SHA-256"},
      {R"("size": 0)", "invalid loader size"},
      {longText("readme", 131'073), "loader release notes are too long"},
      {R"("changelog_url": "x")", R"(loader changelog URL: invalid URL "x")"},
      {R"("changelog": [{"version": "2"}])", "changelog #0: version exceeds package version"},
      {R"("files": [])", "invalid loader file list"},
      {many("files", file, 65), "invalid loader file list"},
      {R"("files": [{"path": ""}])", R"(loader file "": unsafe path: empty path)"},
      {R"("files": [)" + file + "," + file + "]", R"(duplicate loader file "f#")"},
      {R"("files": [{"path": "./a"}])", R"(invalid loader file "a")"},
  };
  for (const auto& [members, error] : cases) {
    // Loader errors carry one fixed prefix, as a catalog has at most one loader.
    EXPECT_THAT(parse(R"("loader": )" + loader(members)), FailsWith("loader update: " + error));
  }
}

TEST(Manifest, RefusesInvalidLaunchers) {
  // A launcher may have size 0, unlike a loader, and its hash is put in lower case too.
  EXPECT_EQ(Must(parse(R"("launcher": )" + release(R"("size": 0)"))).Launcher->SHA256, LowerHash);
  // The sizes differ from the loader's rule: only negative ones are refused.
  const Case cases[]{
      {longText("url", 4097), "URL is too long"},     {R"("version": "x")", R"(invalid version "x")"},
      {R"("url": "")", "launcher URL: URL is empty"}, {R"("sha256": "")", "invalid launcher SHA-256"},
      {R"("size": -1)", "negative launcher size"},    {R"("changelog_url": "x")", R"(changelog URL: invalid URL "x")"},
  };
  for (const auto& [members, error] : cases) {
    EXPECT_THAT(parse(R"("launcher": )" + release(members)), FailsWith("launcher update: " + error));
  }
}

TEST(Manifest, OnlyTheBetaChannelSeesBetaEntries) {
  const Manifest catalog = Must(
      parse(fmt::format(R"("patches": [{}, {}, {}], "loader": {})", patch(), patch(R"("id": "b", "channel": "BETA")"),
                        patch(R"("id": "c", "channel": " ")"), loader(R"("channel": "Beta")"))));
  // Find ignores case and returns pointers into the catalog, which are valid only while it lives.
  const Patch *a = catalog.Find("A"), *b = catalog.Find("b"), *c = catalog.Find("c");
  EXPECT_EQ(catalog.Find("d"), nullptr);
  // No channel means stable. The result points to the catalog's own entries, in their order there.
  EXPECT_THAT(catalog.FilterChannel(""), Gives(ElementsAre(a, c)));
  EXPECT_THAT(catalog.FilterChannel(" Beta"), Gives(ElementsAre(a, b, c)));
  EXPECT_THAT(catalog.FilterChannel("alpha"), FailsWith(R"(unsupported channel "alpha")"));

  EXPECT_THAT(catalog.LoaderForChannel("beta"), Gives(&*catalog.Loader));
  // A loader hidden by its channel is not an error, just no loader.
  EXPECT_THAT(catalog.LoaderForChannel("stable"), Gives(nullptr));
  EXPECT_FALSE(catalog.LoaderForChannel("alpha").has_value());
  // Without a loader there is nothing to filter, so even an unknown channel gives null and no
  // error.
  EXPECT_THAT(Manifest{}.LoaderForChannel("alpha"), Gives(nullptr));
}

TEST(Manifest, FoldsOnlyTheIDsOfTheSpecialModule) {
  EXPECT_EQ(CanonicalPatchID("CORVANA"), "corvana");
  // The module and its ".Parameters" part share one canonical ID.
  EXPECT_EQ(CanonicalPatchID("Corvana.Parameters"), "corvana");
  // Everything else is returned untouched, with its case and blanks, so a near match such as
  // "corvana.other" stays an ID of its own.
  for (const char* id : {"MyPatch", " corvana", "corvana.other"}) EXPECT_EQ(CanonicalPatchID(id), id);
}

}  // namespace
}  // namespace velqor::manifest
