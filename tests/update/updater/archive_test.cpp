#include "core/fsutil/hash.h"
#include "support/matchers.h"
#include "support/zip_builder.h"
#include "update/updater/errors.h"
#include "update/updater/loader_archive.h"
#include "update/updater/packaged_ini.h"

namespace velqor::updater {
namespace {

using namespace support;
using testing::ElementsAre;
using testing::StartsWith;
using Entries = std::vector<ZipEntry>;
using Files = std::vector<manifest::File>;

struct Package {
  explicit Package(const Entries& entries) : Bytes(MakeZip(entries)) {}

  std::string Bytes;
  zip::Archive Archive = Must(zip::Archive::Open(std::make_unique<io::MemorySource>(Bytes)));
};

manifest::File listed(const std::string& path, std::string_view bytes = "") {
  return {path, fsutil::HashBytes(bytes), std::ssize(bytes)};
}

// Each as "stored name > path in the game folder".
Result<std::vector<std::string>> describe(const Result<std::vector<Target>>& targets) {
  std::vector<std::string> moves;
  for (const Target& target : TRY(targets)) moves.push_back(target.File->Name + " > " + target.RelPath);
  return moves;
}

auto plan(const Entries& entries, const Files& files = {}, std::string_view patchDir = "C:\\game\\velqor") {
  manifest::Patch patch;
  patch.Files = files;
  return describe(validateArchive(Package(entries).Archive.Entries(), patch, "C:\\game", patchDir));
}

TEST(ArchivePlan, RefusesHostileEntries) {
  const auto huge = [](const char* name) { return ZipEntry{.Name = name, .Bytes = "x", .ClaimedSize = MaxEntrySize}; };
  const std::pair<Entries, std::string> cases[] = {
      {{{.Name = "a/", .Kind = ZipKind::Folder}}, "package contains no files"},
      {{{.Name = "a", .Kind = ZipKind::Link}}, R"(archive entry "a" is a symbolic link)"},
      {{{.Name = "a", .Kind = ZipKind::Pipe}}, R"(archive entry "a" is not a regular file)"},
      {{{.Name = "a", .Flags = ZipEncrypted}}, R"(archive entry "a" is encrypted)"},
      {{{"velqor/../../a"}}, R"(archive entry "velqor/../../a": unsafe path)"},
      {{{"C:\\a"}}, R"(archive entry "C:\\a": unsafe path)"},
      {{{"Docs/A.txt"}, {"docs\\a.TXT"}}, R"(duplicate archive entry "docs/a.TXT")"},
      {{{.Name = "a", .Bytes = "x", .ClaimedSize = MaxEntrySize + 1}}, R"(archive entry "a" is too large)"},
      {{huge("a"), huge("b"), huge("c"), huge("d"), {"e", "x"}}, "archive expands beyond the size limit"},
  };
  for (const auto& [entries, error] : cases) EXPECT_THAT(plan(entries), FailsWith(StartsWith(error)));
}

TEST(ArchivePlan, FollowsTheFileListOneToOne) {
  const Files files{listed("velqor/x.qvp", "abc"), listed("readme.md")};
  EXPECT_THAT(plan({{"VELQOR/X.QVP", "abc"}, {"readme.md", "no size is listed"}}, files),
              Gives(ElementsAre("VELQOR/X.QVP > velqor/x.qvp")));
  EXPECT_THAT(plan({{"Top/velqor/x.qvp", "abc"}, {"top/readme.md"}}, files),
              Gives(ElementsAre("Top/velqor/x.qvp > velqor/x.qvp")));

  for (const Entries& entries :
       {Entries{{"velqor/x.qvp", "abc"}}, Entries{{"velqor/x.qvp", "ab"}, {"readme.md"}},
        Entries{{"velqor/x.qvp", "abc"}, {"readme.txt"}}, Entries{{"a/velqor/x.qvp", "abc"}, {"b/readme.md"}},
        Entries{{"a/b/velqor/x.qvp", "abc"}, {"a/b/readme.md"}}}) {
    EXPECT_THAT(plan(entries, files), FailsWith("archive contents do not match the manifest file list"));
  }
}

TEST(ArchivePlan, KeepsUnlistedFilesInThePatchFolder) {
  EXPECT_THAT(plan({{"velqor/a.dat"}, {"b.qzp.disabled"}, {"velqor/ChangeLog"}}),
              Gives(ElementsAre("velqor/a.dat > velqor/a.dat", "b.qzp.disabled > velqor/b.qzp.disabled")));
  EXPECT_THAT(plan({{"Velqor/a.qvp"}}), Gives(ElementsAre("Velqor/a.qvp > velqor/a.qvp")));
  EXPECT_THAT(plan({{"x/c.dll"}, {"README"}}, {}, "C:\\game"), Gives(ElementsAre("x/c.dll > x/c.dll")));
  for (const char* name : {"c.dll", "tools/c.dll", "velqor2/sub/a.qvp"}) {
    EXPECT_THAT(plan({{name}}), FailsWith("archive contains files outside the patch directory or manifest file list"));
  }
}

TEST(LoaderArchive, VerifiesEveryFileAndPicksTwo) {
  const auto check = [](const Entries& entries, const Files& files, std::string_view dll = "WINMM.dll") {
    manifest::LoaderUpdate release;
    release.Files = files;
    Package package(entries);
    return describe(validateLoaderArchive(package.Archive, release, dll));
  };
  const ZipEntry dll{"LOADERS/winmm.dll", "dll"};
  const manifest::File dllFile = listed("loaders/WinMM.dll", "dll");
  const Files withExtra{dllFile, listed("extra", "abc")};

  EXPECT_THAT(check({{"dravqor.version"}, {"velqor.version"}, dll},
                    {dllFile, listed("dravqor.version"), listed("velqor.version")}),
              Gives(ElementsAre("LOADERS/winmm.dll > WINMM.dll", "velqor.version > velqor.version")));
  EXPECT_THAT(check({dll}, {dllFile}, "d3d9.dll"), FailsWith(R"(unsupported loader DLL "d3d9.dll")"));
  EXPECT_THAT(check({dll}, {dllFile}, "ddraw.dll"), FailsWith("loader archive does not contain loaders/ddraw.dll"));
  EXPECT_THAT(check({dll, {"extra", "abd"}}, withExtra), FailsWith("loader file extra failed SHA-256 verification"));
  EXPECT_THAT(check({dll, {.Name = "extra", .Bytes = "abc", .ClaimedCRC = 1}}, withExtra),
              FailsWith(StartsWith("read loader file extra: ")));
  EXPECT_THAT(check({dll}, withExtra), FailsAs(ErrLoaderListMismatch));
  EXPECT_THAT(check({dll, {"other", "abc"}}, withExtra), FailsAs(ErrLoaderListMismatch));
  EXPECT_THAT(check({dll, {"extra", "abcd"}}, withExtra), FailsAs(ErrLoaderListMismatch));
  EXPECT_THAT(check({dll}, {{dllFile.Path, "", 3}}), FailsAs(ErrLoaderListMismatch));
}

template <class Entry>
Result<std::string> readINI(std::string_view path, const Files& files, const Entries& entries = {{"unread"}},
                            const cancel::Context& context = {}) {
  Entry entry;
  entry.Files = files;
  Package package(entries);
  return TRY(PackagedINI::In(entry, path)).Read(context, package.Archive);
}

TEST(PackagedINI, OfAPatchIsHeldAgainstTheList) {
  const auto read = [](const auto&... arguments) { return readINI<manifest::Patch>(arguments...); };
  const Files files{listed("a/x.ini", "k=1")};
  const Files bare{{"x.ini", "", 0}};
  EXPECT_THAT(read("a\\X.INI", files, Entries{{"top/a/x.ini", "k=1"}}), Gives("k=1"));
  EXPECT_THAT(read("x.ini", bare, Entries{{"x.ini", "any"}}), Gives("any"));

  EXPECT_THAT(read("../x.ini", files), FailsWith(StartsWith("INI path: unsafe path")));
  EXPECT_THAT(read("x.ini.bak", files), FailsWith(R"("x.ini.bak" is not an INI file)"));
  EXPECT_THAT(read("x.ini", files), FailsWith(R"(INI file "x.ini" is not listed in the manifest)"));
  EXPECT_THAT(read("a/x.ini", files, Entries{{"a/x.ini", "k=2"}}),
              FailsWith(R"(INI file "a/x.ini" failed SHA-256 verification)"));

  const auto tooLarge = FailsWith(R"(INI file "x.ini" exceeds the size limit)");
  const std::string large(io::MiB + 1, ' ');
  EXPECT_THAT(read("x.ini", Files{{"x.ini", "", std::ssize(large)}}), tooLarge);
  EXPECT_THAT(read("x.ini", bare, Entries{{"x.ini", large}}), tooLarge);
  EXPECT_THAT(read("x.ini", bare, Entries{{.Name = "x.ini", .Bytes = large + large, .ClaimedSize = 5}}), tooLarge);

  cancel::Source source;
  source.Cancel();
  EXPECT_THAT(read("x.ini", bare, Entries{{"x.ini", "any"}}, source.Get()), FailsAs(ErrCancelled));
}

TEST(PackagedINI, OfTheLoaderLiesAtTheRootAndHasAHash) {
  const auto read = [](const auto&... arguments) { return readINI<manifest::LoaderUpdate>(arguments...); };
  const Files files{listed("velqor.ini", "k=1")};
  EXPECT_THAT(read("Velqor.INI", files, Entries{{"velqor.ini", "k=1"}}), Gives("k=1"));
  EXPECT_THAT(read("velqor.ini", files, Entries{{"top/velqor.ini", "k=1"}}), FailsAs(ErrLoaderListMismatch));
  EXPECT_THAT(read("a/velqor.ini", files), FailsWith(R"("a/velqor.ini" is not a root loader INI file)"));
  EXPECT_THAT(read("velqor.ini", Files{{"velqor.ini", "", 3}}),
              FailsWith(R"(INI file "velqor.ini" has no SHA-256 in the loader manifest)"));
}

}  // namespace
}  // namespace velqor::updater
