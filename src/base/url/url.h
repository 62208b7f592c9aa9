#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/errors/result.h"

namespace velqor::url {

// The parts of an address as they were written, percent escapes included. Only the scheme is lower-cased.
struct URL {
  std::string Scheme;
  std::optional<std::string> UserInfo;  // present, though empty, in "https://@host"
  std::string Host;                     // with its port, and with the brackets of an IPv6 address
  std::string Path;
  std::optional<std::string> Query;
  std::optional<std::string> Fragment;

  // The host without port and brackets.
  std::string_view Hostname() const;

  // The digits after the host's name; empty when there are none.
  std::string_view Port() const;

  // The decoded first value of a query parameter; empty when it is missing.
  std::string QueryValue(std::string_view name) const;

  // The path ("/" when it is empty) and the query, as an HTTP request names them.
  std::string RequestTarget() const;

  // The address that `reference` means on the page at this one.
  Result<URL> Resolve(std::string_view reference) const;

  std::string String() const;
};

// Reads an absolute or relative address. Blanks, non-ASCII letters and the like are accepted after the host, where
// people write them, and come out escaped.
Result<URL> Parse(std::string_view address);

// Decodes percent escapes; a malformed one stays as it is.
std::string Unescape(std::string_view escaped);

// An IPv4 or IPv6 address as its 16 bytes, IPv4 in its mapped form; none for any other text.
std::optional<std::string> ParseIP(std::string_view address);

// Whether a host name is exactly "localhost", or a loopback address: 127.x.y.z, its mapped form, or ::1.
bool IsLoopbackHost(std::string_view hostname);

}  // namespace velqor::url
