#include "platform/http/client.h"

#include <thread>

#include "support/catalog_service.h"
#include "support/matchers.h"

namespace velqor::http {
namespace {

using namespace std::chrono_literals;
using namespace support;
using testing::EndsWith;
using testing::HasSubstr;

constexpr std::string_view FilePath = "/files/a%20b.bin";
const std::string Content(300'000, 'x');

Result<std::string> fetch(const Client& client, const Request& request, const cancel::Context& context = {}) {
  const Response response = TRY(client.Get(context, request));
  if (!response.Successful()) return Error(response.StatusText);
  return io::ReadAll(*response.Body, io::MiB);
}

class HTTP : public testing::Test {
 protected:
  CatalogService service_;
  const std::string address_ = service_.PublishFile(FilePath, Content);
  const Client client_{{}};
};

TEST(TLS, OnlyATrustedCertificateForTheRightHostPasses) {
  const Client client({});
  CatalogService trusted(Transport::TLS);
  EXPECT_THAT(fetch(client, {trusted.PublishFile(FilePath, Content)}), Gives(Content));

  for (const Transport transport : {Transport::UntrustedTLS, Transport::WrongHostTLS}) {
    CatalogService impostor(transport);
    EXPECT_THAT(fetch(client, {impostor.PublishFile(FilePath, Content)}), FailsWith(HasSubstr("certificate")));
    EXPECT_TRUE(impostor.Requests().empty());
  }
}

TEST_F(HTTP, SendsTheRequestAsGivenAndKeepsTheConnection) {
  for (int i = 0; i < 2; ++i)
    EXPECT_THAT(fetch(client_, {address_ + "?q=%2F#top", {{"User-Agent", "Test/1"}}}), Gives(Content));
  const auto requests = service_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Target, "/files/a%20b.bin?q=%2F");
  EXPECT_EQ(requests[0].Headers.at("user-agent"), "Test/1");
  EXPECT_EQ(requests[0].ClientPort, requests[1].ClientPort);

  service_.AnswerStatus(FilePath, 404);
  EXPECT_THAT(fetch(client_, {address_}), FailsWith("404 Not Found"));
}

TEST_F(HTTP, BodiesArriveWholeOrFail) {
  service_.Misbehave(FilePath, Fault::NoLength);
  EXPECT_THAT(fetch(client_, {address_}), Gives(Content));
  service_.Misbehave(FilePath, Fault::Gzip);
  EXPECT_THAT(fetch(client_, {.URL = address_, .AcceptGzip = true}), Gives(Content));
  service_.Misbehave(FilePath, Fault::GzipBomb);
  EXPECT_THAT(fetch(client_, {.URL = address_, .AcceptGzip = true}), Gives(testing::SizeIs(io::MiB)));
  service_.Misbehave(FilePath, Fault::Truncate);
  EXPECT_FALSE(fetch(client_, {address_}));
}

TEST_F(HTTP, EveryRedirectIsPutToTheCaller) {
  const auto atMostTwo = [](const std::string&, int requests) { return requests > 2 ? Error("refused") : Status(); };
  const Client client({.CheckRedirect = atMostTwo});
  service_.Redirect(FilePath, 2);
  EXPECT_THAT(fetch(client, {address_}), Gives(Content));
  service_.Redirect(FilePath, 3);
  EXPECT_THAT(fetch(client, {address_}), FailsWith(EndsWith(": refused")));
  EXPECT_EQ(service_.Requests().size(), 6u);
}

TEST_F(HTTP, ASilentServerRunsIntoATimeOut) {
  const Client client({.HeaderTimeout = 300ms});
  service_.Misbehave(FilePath, Fault::StallHeaders);
  EXPECT_THAT(fetch(client, {address_}), FailsWith(EndsWith("timeout awaiting response headers")));

  service_.Misbehave(FilePath, Fault::StallBody);
  EXPECT_THAT(fetch(Client({.IdleTimeout = 300ms}), {address_}), FailsWith("the server stopped sending"));
  EXPECT_THAT(fetch(client_, {address_}, cancel::Context().WithTimeout(300ms)), FailsAs(cancel::ErrDeadlineExceeded));
}

TEST_F(HTTP, CancellingDoesNotWaitForTheServer) {
  int requests = 0;
  for (const Fault fault : {Fault::StallHeaders, Fault::StallBody}) {
    service_.Misbehave(FilePath, fault);
    cancel::Source source;
    std::jthread download(
        [&] { EXPECT_THAT(fetch(Client({}), {address_}, source.Get()), FailsAs(cancel::ErrCanceled)); });
    service_.WaitForRequest(FilePath, ++requests);

    // Gives the download the time to get stuck; a slower machine only cancels it a little earlier.
    std::this_thread::sleep_for(200ms);
    const auto start = std::chrono::steady_clock::now();
    source.Cancel();
    download.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  }
  service_.Behave();  // the abandoned requests now get their bytes
  EXPECT_THAT(fetch(client_, {address_}), Gives(Content));
}

TEST_F(HTTP, ProxiesComeFromTheEnvironment) {
  const ScopedEnv plain("HTTP_PROXY", service_.ProxyURL());
  const ScopedEnv secure("https_proxy", service_.ProxyURL());
  for (const std::string scheme : {"http", "https"}) {
    EXPECT_THAT(fetch(client_, {scheme + "://catalog.velqor.test" + std::string(FilePath)}), Gives(Content));
  }
  EXPECT_THAT(service_.Requests().at(0).Target, testing::StartsWith("http://catalog.velqor.test"));
}

// The login goes out only once the proxy asks for it, and only once. (Wine sends the request through a tunnel before it
// looks at the proxy's answer, so this takes a plain address.)
TEST_F(HTTP, AProxyThatAsksForALoginGetsTheOneInTheSetting) {
  const std::string proxy = Must(url::Parse(service_.ProxyURL())).Host;
  const std::string address = "http://catalog.velqor.test" + std::string(FilePath);
  const auto loginsSent = [&] {
    std::vector<std::string> logins;
    for (support::Request& request : service_.Requests()) logins.push_back(request.Headers["proxy-authorization"]);
    return logins;
  };
  service_.RequireProxyLogin("me:s@cret");
  const std::string basic = "Basic bWU6c0BjcmV0";  // me:s@cret

  std::optional<ScopedEnv> setting;
  setting.emplace("HTTP_PROXY", fmt::format("http://me:s%40cret@{}", proxy));
  EXPECT_THAT(fetch(client_, {address}), Gives(testing::SizeIs(Content.size())));
  EXPECT_EQ(loginsSent().front(), "");
  EXPECT_EQ(loginsSent().back(), basic);
  EXPECT_THAT(loginsSent(), testing::Contains(basic).Times(1));

  setting.emplace("HTTP_PROXY", fmt::format("http://me:wrong%21@{}", proxy));
  const size_t before = service_.Requests().size();
  const auto refused = fetch(client_, {address});
  EXPECT_THAT(refused, FailsAs(ErrProxyLoginRefused));
  EXPECT_THAT(refused,
              FailsWith(testing::AllOf(
                  EndsWith(fmt::format("\nThe proxy {} refused the user name and password in HTTP_PROXY.", proxy)),
                  testing::Not(HasSubstr("wrong")))));
  const std::vector<std::string> logins = loginsSent();
  EXPECT_THAT(std::vector(logins.begin() + before, logins.end()), testing::Contains("Basic bWU6d3Jvbmch").Times(1));
}

}  // namespace
}  // namespace velqor::http
