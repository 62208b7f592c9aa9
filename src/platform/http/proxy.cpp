#include "platform/http/proxy.h"

#include <algorithm>

#include "base/text/text.h"
#include "platform/os/os.h"

namespace velqor::http {
namespace {

bool inRange(std::string_view host, std::string_view network, std::string_view prefixLength) {
  constexpr uint64_t AddressBits = 128;
  constexpr uint64_t MappedIPv4Bits = 96;
  const auto ip = url::ParseIP(host);
  const auto base = url::ParseIP(network);
  const auto length = text::ParseUnsigned(prefixLength);
  if (!ip || !base || !length || *length > AddressBits) return false;

  const uint64_t bits = std::min(AddressBits, *length + (network.contains(':') ? 0 : MappedIPv4Bits));
  for (size_t bit = 0; bit < bits; ++bit) {
    if (((*ip)[bit / 8] ^ (*base)[bit / 8]) & 0x80 >> bit % 8) return false;
  }
  return true;
}

bool covers(std::string_view rule, std::string_view host, uint16_t port) {
  if (rule == "*") return true;
  if (const auto range = text::Cut(rule, "/")) return inRange(host, range->first, range->second);

  // A bare IPv6 address is full of colons, none of which starts a port.
  const url::URL pattern{.Host = url::ParseIP(rule) ? fmt::format("[{}]", rule) : std::string(rule)};
  if (!pattern.Port().empty() && text::ParseUnsigned(pattern.Port()) != port) return false;
  if (const auto ip = url::ParseIP(pattern.Hostname())) return ip == url::ParseIP(host);

  const std::string_view domain = text::TrimPrefix(pattern.Hostname(), "*");
  if (domain.starts_with('.')) return host.ends_with(domain);
  return !domain.empty() && (host == domain || host.ends_with(fmt::format(".{}", domain)));
}

// The setting is left out of the errors, as it may hold a password.
Result<url::URL> parseProxy(std::string_view setting) {
  const auto proxy = url::Parse(setting.contains("://") ? std::string(setting) : fmt::format("http://{}", setting));
  if (!proxy || proxy->Hostname().empty()) return Error("invalid proxy address");
  if (proxy->Scheme != "http") return Errorf("unsupported proxy scheme {}", text::Quote(proxy->Scheme));
  return proxy;
}

}  // namespace

// Windows ignores the case of variable names, so this reads their lower-case forms too.
ProxySettings ProxySettings::FromEnvironment() {
  return {os::Getenv("HTTPS_PROXY"), os::Getenv("HTTP_PROXY"), os::Getenv("NO_PROXY")};
}

std::string_view ProxyVariable(const url::URL& target) {
  return target.Scheme == "https" ? "HTTPS_PROXY" : "HTTP_PROXY";
}

Result<std::optional<url::URL>> ProxySettings::For(const url::URL& target) const {
  const std::string_view setting = text::Trim(target.Scheme == "https" ? HTTPS : HTTP);
  const std::string host = text::Lower(target.Hostname());
  if (setting.empty() || url::IsLoopbackHost(host)) return std::nullopt;

  const uint16_t port = TRY(PortOf(target));
  const std::string exceptions = text::Lower(Exceptions);
  const auto exempts = [&](std::string_view rule) { return covers(text::Trim(rule), host, port); };
  if (std::ranges::any_of(text::Split(exceptions, ','), exempts)) return std::nullopt;
  return TRY(parseProxy(setting));
}

Result<uint16_t> PortOf(const url::URL& address) {
  if (address.Port().empty()) return address.Scheme == "https" ? 443 : 80;
  const uint64_t port = text::ParseUnsigned(address.Port()).value_or(0);
  if (port == 0 || port > UINT16_MAX) return Errorf("invalid port {}", text::Quote(address.Port()));
  return static_cast<uint16_t>(port);
}

}  // namespace velqor::http
