#include "base/path/path.h"
#include "platform/files/files.h"
#include "support/file_faults.h"
#include "update/updater/catalog_cache.h"
#include "update/updater/sandbox.h"
#include "update/updater/sealed_file.h"

namespace velqor::updater {
namespace {

using namespace support;
using testing::HasSubstr;
using testing::StartsWith;

constexpr std::string_view Address = "https://example.org/catalog";

std::string envelope(std::string_view channel, std::string_view catalog = R"({"schema_version":1,"patches":[]})") {
  return fmt::format(R"({{"fetched_at":"2024-02-29T10:00:00.5Z","url":"{}","channel":"{}","manifest":{}}})", Address,
                     channel, catalog);
}

class Cache : public Sandbox {
 protected:
  std::string inCache(std::string_view name) const { return path::Join(paths_.CacheDir, name); }

  void save(const std::string& channel) const {
    const auto catalog = std::make_shared<manifest::Manifest>(Must(manifest::Parse(R"({"schema_version":1})")));
    Must(saveCache(paths_, {fmt::format(" {} ", Address), channel}, {catalog, fetchedAt_}));
  }

  auto load(std::string_view channel = "stable") const { return service_.LoadCache(Address, channel); }

  const calendar::Time fetchedAt_ = Must(calendar::ParseRFC3339("2024-02-29T10:00:00.5Z"));
  const std::string stable_ = inCache("manifest-stable.enc");
  const std::string keyFile_ = root_ / "local/zentrik-cache/manifest-v1.dpapi";
};

TEST_F(Cache, BelongsToOneChannelAndAddress) {
  save(" Beta ");
  EXPECT_EQ(Must(load("beta")).value().FetchedAt, fetchedAt_);
  EXPECT_FALSE(Must(load("stable")));
  EXPECT_FALSE(Must(service_.LoadCache("https://example.org/Catalog", "beta")));
}

TEST_F(Cache, FileHasTheDocumentedLayout) {
  save("");
  const std::string sealed = ReadFile(stable_);
  const crypto::Secret key = Must(crypto::Unprotect(ReadFile(keyFile_)));
  EXPECT_THAT(sealed, StartsWith("QVHC\1"));
  EXPECT_THAT(
      crypto::OpenGCM(key, sealed.substr(5, 12), sealed.substr(17), std::string("QVHC\1\0manifest-stable.enc", 25)),
      Gives(envelope("stable")));
  save("");
  EXPECT_NE(ReadFile(stable_).substr(5, 12), sealed.substr(5, 12)) << "a nonce is used once";
}

TEST_F(Cache, RefusesAnyOtherFile) {
  save("beta");
  save("stable");
  std::string flipped = ReadFile(stable_);
  flipped[30] ^= 1;
  const std::pair<std::string, std::string> cases[] = {
      {flipped, "manifest cache authentication failed"},
      {ReadFile(inCache("manifest-beta.enc")), "manifest cache authentication failed"},
      {flipped.substr(0, 32), "invalid encrypted manifest cache length"},
      {envelope("stable"), "unknown or truncated encrypted manifest cache format"},
      {Must(sealCache(stable_, envelope("stable", "null"))), "invalid manifest cache record"},
      {Must(sealCache(stable_, envelope("beta"))), "manifest cache channel mismatch"},
      {Must(sealCache(stable_, envelope("stable", "{}"))), "invalid cached manifest"},
  };
  for (const auto& [bytes, error] : cases) {
    WriteFile(stable_, bytes);
    EXPECT_THAT(load(), FailsWith(error));
  }
  Must(files::MkdirAll(inCache("manifest-folder.enc")));
  EXPECT_THAT(load("folder"), FailsWith("manifest cache is not a regular file"));
}

TEST_F(Cache, NeverReplacesAKey) {
  save("stable");
  const std::string rivalKey = ReadFile(keyFile_);
  Must(files::Remove(keyFile_));
  EXPECT_THAT(load(), FailsWith(StartsWith("unlock manifest cache key: ")));
  {
    const FileFaults rivalIsFaster([&](const FileOperation& operation) {
      if (operation.Function == "MoveFileExW" && operation.Path.ends_with(".dpapi")) WriteFile(keyFile_, rivalKey);
      return false;
    });
    save("beta");
  }
  EXPECT_TRUE(Must(load("stable")) && Must(load("beta")));

  WriteFile(keyFile_, "of another user");
  EXPECT_THAT(sealCache(stable_, "{}"), FailsWith(StartsWith("protect manifest cache key: ")));
  WriteFile(keyFile_, std::string(8193, 'k'));
  EXPECT_THAT(load(), FailsWith("unlock manifest cache key: manifest cache file is too large"));
}

// Whoever can write into the data folder could plant a plain cache that names a package of theirs, and a plain cache
// holds no signature to tell it apart from one that an older launcher wrote.
TEST_F(Cache, APlainCacheOfAnOlderLauncherIsRemovedAndNeverTrusted) {
  save("beta");
  const std::string beta = ReadFile(inCache("manifest-beta.enc"));
  WriteFile(inCache("manifest-stable.json"), envelope("stable"));
  WriteFile(inCache("manifest-beta.json"), envelope("beta"));
  WriteFile(inCache(".manifest-beta.json.tmp-1"), "");
  WriteFile(inCache("installed.json"), "{}");
  service_.RemoveLegacyCaches();
  service_.RemoveLegacyCaches();

  EXPECT_EQ(ReadTree(paths_.CacheDir), (Tree{{"installed.json", "{}"}, {"manifest-beta.enc", beta}}));
  EXPECT_FALSE(Must(load("stable")));
  EXPECT_TRUE(Must(load("beta")));
  const std::string log = logText();
  for (const std::string_view channel : {"stable", "beta"}) {
    const std::string said = fmt::format("[WARN] removed the plain {} manifest cache of an older launcher", channel);
    EXPECT_THAT(log, HasSubstr(said));
    EXPECT_EQ(log.find(said), log.rfind(said)) << "once";
  }
}

}  // namespace
}  // namespace velqor::updater
