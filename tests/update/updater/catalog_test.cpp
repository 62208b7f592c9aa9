#include <thread>

#include "core/version/version.h"
#include "update/updater/fetch.h"
#include "update/updater/sandbox.h"

namespace velqor::updater {
namespace {

using namespace support;
using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

constexpr std::string_view CatalogPath = CatalogService::CatalogPath;

class CatalogCheck : public Sandbox {
 protected:
  Result<FetchedCatalog> check(const cancel::Context& context = {}) {
    return service_.CheckSecure(context, server_.CatalogURL(), "stable");
  }

  CatalogService server_;
};

TEST_F(CatalogCheck, AsksForCompressedJSONUnderTheLaunchersName) {
  server_.PublishModule({"fog"});
  server_.Misbehave(CatalogPath, Fault::Gzip);
  EXPECT_EQ(Must(check()).Manifest->Patches.size(), 1u);

  auto headers = server_.Requests().at(0).Headers;
  EXPECT_EQ(headers["user-agent"], version::UserAgent());
  EXPECT_EQ(headers["accept"], "application/json");
  EXPECT_EQ(headers["content-type"], "application/json");
  EXPECT_EQ(headers["accept-encoding"], "gzip");
  EXPECT_THAT(logText(), HasSubstr("[INFO] signed update check: schema=1 patches=1 channel=stable"));
}

TEST_F(CatalogCheck, RefusesABadAnswerAndKeepsTheCache) {
  Must(check());
  const Tree cache = ReadTree(paths_.CacheDir);
  const std::pair<Fault, std::string> cases[] = {
      {Fault::Tamper, "verify patch catalog: JWS signature is invalid"},
      {Fault::WrongKey, "verify patch catalog: JWS signature is invalid"},
      {Fault::WrongGame, "catalog is for drosk, but the active profile is orvik"},
      {Fault::GzipBomb, "update response is too large"},
      {Fault::Oversend, "parse update response: "},
  };
  for (const auto& [fault, error] : cases) {
    server_.Misbehave(CatalogPath, fault);
    EXPECT_THAT(check(), FailsWith(StartsWith(error)));
  }
  server_.AnswerStatus(CatalogPath, 304);
  EXPECT_THAT(check(), FailsWith("update request: HTTP 304 Not Modified"));
  EXPECT_TRUE(ReadTree(paths_.CacheDir) == cache);
}

TEST_F(CatalogCheck, ReadsAnAnswerOfExactlyFourMiB) {
  const std::string largest = "{}" + std::string(4 * io::MiB - 2, ' ');
  server_.PublishFile(CatalogPath, largest);
  EXPECT_THAT(check(), FailsWith("verify patch catalog: malformed compact JWS"));
  server_.PublishFile(CatalogPath, largest + ' ');
  EXPECT_THAT(check(), FailsWith("update response is too large"));
}

TEST_F(CatalogCheck, FollowsSevenRedirectsToTrustedAddresses) {
  server_.Redirect(CatalogPath, 7);
  EXPECT_THAT(check(), Succeeds());
  server_.Redirect(CatalogPath, 8);
  EXPECT_THAT(check(), FailsWith(AllOf(StartsWith("update request: "), EndsWith("too many redirects"))));
  server_.RedirectTo(CatalogPath, "http://example.org/catalog");
  EXPECT_THAT(check(), FailsWith(AllOf(StartsWith("update request: "), HasSubstr("HTTPS"))));
  EXPECT_THAT(service_.CheckSecure({}, "http://example.org/catalog", "stable"), FailsWith(EndsWith("must use HTTPS")));
}

TEST_F(CatalogCheck, GivesUpOnASilentServer) {
  server_.Misbehave(CatalogPath, Fault::StallHeaders);
  cancel::Source source;
  const std::jthread user([&] {
    server_.WaitForRequest(CatalogPath);
    source.Cancel();
  });
  EXPECT_THAT(check(source.Get()), FailsAs(cancel::ErrCanceled));

  server_.Misbehave(CatalogPath, Fault::StallBody);
  EXPECT_THAT(getJSON(http::Client(clientOptions()), {}, server_.CatalogURL(), std::chrono::milliseconds(200)),
              FailsAs(cancel::ErrDeadlineExceeded));
}

TEST_F(CatalogCheck, TalksOnlyToAServerThatProvesItsName) {
  for (const Transport transport : {Transport::UntrustedTLS, Transport::WrongHostTLS}) {
    CatalogService impostor(transport);
    EXPECT_THAT(service_.CheckSecure({}, impostor.CatalogURL(), "stable"), FailsWith(StartsWith("update request: ")));
    EXPECT_THAT(impostor.Requests(), IsEmpty());
  }
  EXPECT_THAT(ReadTree(paths_.CacheDir), IsEmpty());
}

TEST_F(CatalogCheck, SucceedsWithoutACache) {
  const ScopedEnv relative("LOCALAPPDATA", "local");
  EXPECT_THAT(check(), Succeeds());
  EXPECT_THAT(logText(), HasSubstr("[WARN] save signed manifest cache: protect manifest cache key: LOCALAPPDATA must "
                                   "be an absolute path"));
}

}  // namespace
}  // namespace velqor::updater
