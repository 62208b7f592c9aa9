#pragma once

#include <optional>
#include <string>

#include "base/errors/result.h"
#include "base/url/url.h"

namespace velqor::http {

// The values of HTTPS_PROXY, HTTP_PROXY and NO_PROXY.
struct ProxySettings {
  std::string HTTPS = {};
  std::string HTTP = {};

  // Separated by commas: "*", address ranges, addresses and domains, the last two with an optional port. A domain
  // covers its sub-domains; with a leading "." or "*." it covers only those.
  std::string Exceptions = {};

  static ProxySettings FromEnvironment();

  // The proxy through which `target` is reached; none for a direct connection, as to every loopback host.
  Result<std::optional<url::URL>> For(const url::URL& target) const;
};

// The variable whose proxy a request for `target` goes through: HTTPS_PROXY or HTTP_PROXY.
std::string_view ProxyVariable(const url::URL& target);

// The port that an address names, or else its scheme's.
Result<uint16_t> PortOf(const url::URL& address);

}  // namespace velqor::http
