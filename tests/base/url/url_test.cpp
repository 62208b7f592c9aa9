#include "base/url/url.h"

#include "base/text/text.h"
#include "support/matchers.h"

namespace velqor::url {
namespace {

using namespace support;

TEST(URL, KeepsWhatWasWritten) {
  const URL url = Must(Parse("HTTP://@Host.example:8080/a b/%2F/?game=DR%4FSK+1&game=x#top"));
  EXPECT_EQ(url.Scheme, "http");
  EXPECT_EQ(url.UserInfo, "");
  EXPECT_EQ(url.Hostname(), "Host.example");
  EXPECT_EQ(url.Port(), "8080");
  EXPECT_EQ(url.QueryValue("game"), "DROSK 1");
  EXPECT_EQ(url.String(), "http://@Host.example:8080/a%20b/%2F/?game=DR%4FSK+1&game=x#top");

  EXPECT_EQ(Must(Parse("http://[::1]:80")).Hostname(), "::1");
  EXPECT_EQ(Must(Parse("http://[::1]")).RequestTarget(), "/");
  EXPECT_EQ(Must(Parse("https://:443/")).Host, ":443");
  EXPECT_EQ(Must(Parse("")).Host, "");
}

// The library calls itself for each character, and only the optimiser makes loops of that. A redirect can be any size.
TEST(URL, LongPartsNeedNoDeepStack) {
  for (const std::string_view form : {"*:", "*,*", "%20*", "//*%20*:1*:*@*%20*/*?*#*", "//[v1.*]"}) {
    EXPECT_TRUE(Parse(text::ReplaceAll(form, "*", std::string(200'000, 'a')))) << form;
  }
  EXPECT_TRUE(Parse("//a:" + std::string(200'000, '1') + std::string(200'000, '/')));
}

TEST(URL, RefusesMalformedAddresses) {
  for (const auto bad :
       {"https://a b/", R"(https://good\@evil/)", "https://a:x/", "https://a/%zz", "https://a/\r\nX: y", "://a"}) {
    EXPECT_FALSE(Parse(bad)) << bad;
  }
}

TEST(URL, ResolvesReferences) {
  const URL base = Must(Parse("https://a.example/v1/catalog?game=drosk#x"));
  const std::pair<std::string, std::string> cases[] = {{"releases", "https://a.example/v1/releases"},
                                                       {"../../x?y", "https://a.example/x?y"},
                                                       {"/", "https://a.example/"},
                                                       {"//[::1]:1/x", "https://[::1]:1/x"},
                                                       {"http://b.example", "http://b.example"}};
  for (const auto& [reference, address] : cases) EXPECT_EQ(Must(base.Resolve(reference)).String(), address);
}

TEST(URL, KnowsLoopbackHosts) {
  for (const auto host : {"localhost", "127.0.0.2", "::1", "0:0:0:0:0:0:0:1", "::ffff:127.1.2.3"})
    EXPECT_TRUE(IsLoopbackHost(host)) << host;
  for (const auto host : {"LOCALHOST", "127.0.0.1.example", "127.1", "0127.0.0.1", "128.0.0.1", "::2", ""})
    EXPECT_FALSE(IsLoopbackHost(host)) << host;
}

}  // namespace
}  // namespace velqor::url
