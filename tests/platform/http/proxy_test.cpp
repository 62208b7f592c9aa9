#include "platform/http/proxy.h"

#include "support/matchers.h"

namespace velqor::http {
namespace {

using namespace support;

Result<std::string> proxyHost(const ProxySettings& settings, std::string_view address) {
  return TRY(settings.For(Must(url::Parse(address)))).value_or(url::URL{}).Host;
}

TEST(Proxy, FollowsTheSchemeAndTheExceptions) {
  const ProxySettings settings{
      .HTTPS = "secure:8443",
      .HTTP = "http://plain:8080/",
      .Exceptions = "Home.example, .sub.example,port.example:444,10.0.0.0/9,192.0.2.1,2001:db8::1,"};
  const std::pair<std::string, std::string> cases[] = {
      {"https://a.example", "secure:8443"},
      {"http://a.example", "plain:8080"},
      {"https://LOCALHOST:1", ""},
      {"http://127.0.0.2", ""},
      {"https://home.example", ""},
      {"https://www.HOME.example", ""},
      {"https://myhome.example", "secure:8443"},
      {"https://sub.example", "secure:8443"},
      {"https://a.sub.example", ""},
      {"https://port.example:444", ""},
      {"https://port.example", "secure:8443"},
      {"https://10.127.0.1", ""},
      {"https://10.128.0.1", "secure:8443"},
      {"https://192.0.2.1", ""},
      {"https://[2001:db8:0::1]", ""},
  };
  for (const auto& [address, proxy] : cases) EXPECT_THAT(proxyHost(settings, address), Gives(proxy)) << address;
  EXPECT_THAT(proxyHost({.HTTPS = "secure", .Exceptions = "*"}, "https://a.example"), Gives(""));
}

TEST(Proxy, AnUnusableOneIsNotBypassed) {
  EXPECT_THAT(proxyHost({.HTTPS = "socks5://me:secret@host"}, "https://a.example"),
              FailsWith("unsupported proxy scheme \"socks5\""));
  EXPECT_THAT(proxyHost({.HTTPS = "me:secret@bad host"}, "https://a.example"), FailsWith("invalid proxy address"));
}

}  // namespace
}  // namespace velqor::http
