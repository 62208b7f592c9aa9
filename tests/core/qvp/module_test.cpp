#include "core/qvp/module.h"

#include "support/damage.h"
#include "support/matchers.h"
#include "support/modules.h"

namespace velqor::qvp {
namespace {

using namespace support;
using testing::StartsWith;

Result<Image> imageOf(std::string_view file) { return Image::Parse(std::make_unique<io::MemorySource>(file)); }
Result<Manifest> manifestOf(std::string_view file) { return ReadManifest(TRY(imageOf(file))); }

// Where the things that tests damage are in a module's file.
struct Layout {
  explicit Layout(const std::string& file) : Headers(Must(pe::ReadHeaders(io::MemorySource(file)))) {
    for (const auto& [name, rva] : Must(Must(imageOf(file)).Exports())) Export[name] = At(rva);
  }
  size_t At(uint64_t rva) const { return Headers.FileOffset(rva, 1).value(); }

  pe::Headers Headers;
  std::map<std::string, size_t> Export;
};

TEST(Module, ReadsEachABI) {
  EXPECT_THAT(manifestOf(Fixture("abi1.qvp")), Gives(Manifest{1, "Old-Gearbox", "Old Gearbox", "", "0.9b", 10}));
  EXPECT_THAT(manifestOf(Fixture("abi2.qvp")), Gives(Manifest{2,
                                                              "rear-mirror",
                                                              "Rückspiegel",
                                                              "Shows who is behind.",
                                                              "2.1",
                                                              20,
                                                              {{.ID = "widescreen", .Required = true}}}));
  const Manifest third{.ABI = 3,
                       .ID = "night-racing",
                       .Name = "Night Racing",
                       .Description = "Races after dark.",
                       .Version = "1.4.2",
                       .Priority = 30,
                       .Dependencies = {{"headlights", "1.0", "2.0", true, true}, {.ID = "rear-mirror", .After = true}},
                       .MinLoaderVersion = "v20240229",
                       .Conflicts = {"day-only", "fixed.sky"}};
  for (const char* name : {"abi3.qvp", "abi3.qzp", "signed.qvp"}) EXPECT_THAT(manifestOf(Fixture(name)), Gives(third));
}

TEST(Module, ReadsOldRecordsLeniently) {
  const std::string file = MakeModule(
      {.ID = " My Id ", .Version = "soon", .Name = " a\xFF\xFEz ", .Description = std::string(600, 'd'), .ABI = 2});
  EXPECT_THAT(manifestOf(file), Gives(Manifest{2, " My Id ", "a\uFFFDz", std::string(512, 'd'), "soon"}));

  const size_t record = Layout(file).Export.at("qv_manifest_data");
  for (const uint32_t pointer : {0u, 0xFFFF'FFFFu}) {
    EXPECT_EQ(Must(manifestOf(Overwritten(file, record + 8, pointer))).Name, "");
    EXPECT_THAT(manifestOf(Overwritten(file, record + 4, pointer)), FailsWith("manifest id is empty"));
  }
}

TEST(Module, ReadsNewRecordsStrictly) {
  EXPECT_THAT(manifestOf(MakeModule({.ID = std::string(64, 'a'),
                                     .Version = "4294967295.02.3",
                                     .Name = std::string(256, 'n'),
                                     .Description = std::string(4096, 'd'),
                                     .MinLoaderVersion = "20240229"})),
              Succeeds());
  const std::pair<Module, std::string> cases[]{
      {{.ID = "a", .ABI = 0}, "unsupported manifest ABI 0"},
      {{.ID = "a", .ABI = 4}, "unsupported manifest ABI 4"},
      {{.ID = "My.Patch"}, "invalid manifest id"},
      {{.ID = std::string(65, 'a')}, "invalid manifest id"},
      {{.ID = "a", .Name = "  "}, "invalid manifest name"},
      {{.ID = "a", .Name = std::string(257, 'n')}, "invalid manifest name"},
      {{.ID = "a", .Version = ""}, "invalid module version"},
      {{.ID = "a", .Version = "1.2.3.4"}, "invalid module version"},
      {{.ID = "a", .Version = "4294967296"}, "invalid module version"},
      {{.ID = "a", .Description = std::string(4097, 'd')}, "invalid description pointer or string"},
      {{.ID = "a", .MinLoaderVersion = "20241301"}, "invalid min_loader_version (expected [v]YYYYMMDD)"},
      {{.ID = "a", .MinLoaderVersion = "v202401011"}, "invalid min_loader_version (expected [v]YYYYMMDD)"},
      {{.ID = "a", .Conflicts = {"b", "C"}}, "conflict 1 has invalid id"},
      {{.ID = "a", .Conflicts = {"a"}}, R"(self or duplicate conflict "a")"},
      {{.ID = "a", .Conflicts = {"b", "b"}}, R"(self or duplicate conflict "b")"},
      {{.ID = "a", .Dependencies = {{"b"}, {" "}}}, "dependencies: dependency 1 has empty id"},
  };
  for (const auto& [module, error] : cases) EXPECT_THAT(manifestOf(MakeModule(module)), FailsWith(error));
}

TEST(Module, TellsWhatIsDamaged) {
  const std::string file = Fixture("abi3.qvp");
  const Layout layout(file);
  const size_t exports = layout.At(layout.Headers.Optional.Exports().RVA);
  const size_t record = layout.Export.at("qv_manifest_data");
  const size_t table = layout.Export.at("qv_dependency_table");
  const size_t firstDependency = layout.At(io::U32(file, table) - layout.Headers.Optional.ImageBase);
  const std::pair<std::string, std::string> cases[]{
      {Fixture("amd64.qvp"), "not a PE32/i386 module"},
      {Overwritten(file, io::U32(file, 60) + 4, uint16_t{0x1c0}), "not a PE32/i386 module"},
      {Fixture("orvik.exe"), "no export table"},
      {Fixture("loader.dll"), "no qv_manifest_data or qz_manifest_data export"},
      {file.substr(0, exports + 20), "unexpected EOF"},
      {Overwritten(file, exports + 24, 65'537u), "export name count 65537 out of range"},
      {Overwritten(file, exports + 32, 0xFFFF'FFFEu), "RVA 0xFFFFFFFE outside file-backed sections"},
      {Overwritten(file, layout.At(io::U32(file, exports + 28)) + 8, 1u), "read manifest: RVA 0x1 outside"},
      {Overwritten(file, record + 60, 1u), "invalid description pointer or string"},
      {Overwritten(file, record + 68, 257u), "conflict count 257 out of range"},
      {Overwritten(file, record + 68, 256u), "conflicts: RVA 0x"},
      {Overwritten(file, record + 72, 0u), "conflicts: invalid table pointer"},
      {Replaced(file, "qv_dependency_table", "qz_dependency_table"), "dependencies: unpaired dependency exports"},
      {Overwritten(file, layout.Export.at("qv_dependency_count"), 513u),
       "dependencies: dependency count 513 out of range"},
      {Overwritten(file, table, 1u), "dependencies: dependency table points outside the image"},
      {Overwritten(file, firstDependency + 12, 4u), "dependencies: dependency 0 has invalid flags"},
  };
  for (const auto& [damaged, error] : cases) EXPECT_THAT(manifestOf(damaged), FailsWith(StartsWith(error)));
  ForEachDamage(file, [](const std::string& damaged) { Ignore(manifestOf(damaged)); });
}

TEST(Image, ReadsOnlyWhatASectionHolds) {
  const std::string file = Fixture("abi3.qvp");
  const pe::Section first = Layout(file).Headers.Sections.at(0);
  ASSERT_LT(first.VirtualSize, first.RawSize);
  Image image = Must(imageOf(file));
  EXPECT_THAT(image.ReadAtRVA(first.RVA, first.VirtualSize), Gives(file.substr(first.RawOffset, first.VirtualSize)));
  EXPECT_THAT(image.ReadAtRVA(first.RVA + 1, first.VirtualSize), FailsWith(StartsWith("RVA 0x")));
  EXPECT_THAT(image.ReadAtRVA(first.RVA, -1), FailsWith("negative read size"));
  image.Close();
  EXPECT_FALSE(image.ReadAtRVA(first.RVA, 1).has_value());
}

}  // namespace
}  // namespace velqor::qvp
