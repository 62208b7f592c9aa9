#include "base/url/url.h"

#include <uriparser/Uri.h>

#include <algorithm>

#include "base/encoding/encoding.h"
#include "base/errors/defer.h"
#include "base/text/text.h"

namespace velqor::url {
namespace {

// Where the scheme and the host end.
size_t endOfAuthority(std::string_view address) {
  const size_t slashes = address.find_first_of("/?#");
  if (slashes == address.npos || !address.substr(slashes).starts_with("//")) return 0;
  return std::min(address.find_first_of("/?#", slashes + 2), address.size());
}

// Escapes what the strict parser would refuse in a path, a query or a fragment. Control characters stay, to be refused.
std::string escapeLooseCharacters(std::string_view address) {
  const size_t start = endOfAuthority(address);
  std::string escaped(address.substr(0, start));
  for (const char c : address.substr(start)) {
    const auto byte = static_cast<uint8_t>(c);
    const bool loose = byte >= 0x80 || std::string_view(" \"<>[]\\^`{|}").contains(c);
    loose ? escaped += fmt::format("%{:02X}", byte) : escaped += c;
  }
  return escaped;
}

std::optional<std::string> textOf(const UriTextRangeA& range) {
  if (!range.first) return std::nullopt;
  return std::string(range.first, range.afterLast);
}

URL partsOf(const UriUriA& uri) {
  URL url{.Scheme = text::Lower(textOf(uri.scheme).value_or("")),
          .UserInfo = textOf(uri.userInfo),
          .Host = textOf(uri.hostText).value_or(""),
          .Path = "",
          .Query = textOf(uri.query),
          .Fragment = textOf(uri.fragment)};
  if (uri.hostData.ip6 || uri.hostData.ipFuture.first) url.Host = '[' + url.Host + ']';
  if (const auto port = textOf(uri.portText)) url.Host += ':' + *port;

  const bool rooted = uri.absolutePath || (uri.hostText.first && uri.pathHead);
  if (rooted) url.Path = "/";
  for (const UriPathSegmentA* segment = uri.pathHead; segment; segment = segment->next) {
    url.Path.append(segment->text.first, segment->text.afterLast);
    if (segment->next) url.Path += '/';
  }
  return url;
}

// The library's parse tree, which points into the text beside it.
class ParsedAddress {
 public:
  explicit ParsedAddress(std::string_view address) : original_(address), text_(escapeLooseCharacters(address)) {
    valid_ = uriParseSingleUriExA(&uri_, text_.data(), text_.data() + text_.size(), nullptr) == URI_SUCCESS;
  }
  ParsedAddress(const ParsedAddress&) = delete;
  ~ParsedAddress() {
    if (valid_) uriFreeUriMembersA(&uri_);
  }

  Result<const UriUriA*> Tree() const {
    if (!valid_) return Errorf("parse {}: malformed URL", text::Quote(original_));
    return &uri_;
  }

 private:
  std::string_view original_;
  std::string text_;
  UriUriA uri_{};
  bool valid_ = false;
};

// Where the name ends in a host that may carry a port.
size_t endOfName(std::string_view host) {
  const size_t colon = host.rfind(':');
  return colon == host.npos || host.ends_with(']') ? host.size() : colon;
}

constexpr std::string_view MappedIPv4Prefix{"\0\0\0\0\0\0\0\0\0\0\xFF\xFF", 12};
constexpr std::string_view LoopbackIPv6{"\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\1", 16};

}  // namespace

std::string_view URL::Hostname() const { return text::Trim(std::string_view(Host).substr(0, endOfName(Host)), "[]"); }

std::string_view URL::Port() const { return text::TrimPrefix(std::string_view(Host).substr(endOfName(Host)), ":"); }

std::string URL::QueryValue(std::string_view name) const {
  const std::string query = text::ReplaceAll(Query.value_or(""), "+", " ");
  for (const std::string_view parameter : text::Split(query, '&')) {
    const auto [key, value] = text::Cut(parameter, "=").value_or(std::pair{parameter, ""});
    if (Unescape(key) == name) return Unescape(value);
  }
  return {};
}

std::string URL::RequestTarget() const { return (Path.empty() ? "/" : Path) + (Query ? '?' + *Query : ""); }

Result<URL> URL::Resolve(std::string_view reference) const {
  const std::string own = String();
  const ParsedAddress base(own);
  const ParsedAddress relative(reference);
  const UriUriA* baseTree = TRY(base.Tree());
  const UriUriA* relativeTree = TRY(relative.Tree());

  UriUriA resolved;
  if (uriAddBaseUriA(&resolved, relativeTree, baseTree) != URI_SUCCESS) {
    return Errorf("cannot resolve {} against {}", text::Quote(reference), text::Quote(own));
  }
  const Defer release([&] { uriFreeUriMembersA(&resolved); });
  return partsOf(resolved);
}

std::string URL::String() const {
  std::string address = Scheme.empty() ? "" : Scheme + ':';
  if (UserInfo || !Host.empty()) address += "//" + (UserInfo ? *UserInfo + '@' : "") + Host;
  return address + Path + (Query ? '?' + *Query : "") + (Fragment ? '#' + *Fragment : "");
}

Result<URL> Parse(std::string_view address) {
  const ParsedAddress parsed(address);
  return partsOf(*TRY(parsed.Tree()));
}

std::string Unescape(std::string_view escaped) {
  std::string plain;
  for (size_t i = 0; i < escaped.size(); ++i) {
    const std::string byte = escaped[i] == '%' ? encoding::DecodeHex(escaped.substr(i + 1, 2)).value_or("") : "";
    plain += byte.empty() ? escaped[i] : byte[0];
    i += 2 * byte.size();
  }
  return plain;
}

std::optional<std::string> ParseIP(std::string_view address) {
  if (address.find_first_not_of("0123456789abcdefABCDEF.:") != address.npos) return std::nullopt;
  const std::string authority = address.contains(':') ? fmt::format("//[{}]", address) : fmt::format("//{}", address);
  const ParsedAddress parsed(authority);
  const auto tree = parsed.Tree();
  if (!tree) return std::nullopt;

  const auto bytesOf = [](const auto& ip) { return std::string(std::begin(ip.data), std::end(ip.data)); };
  const UriHostDataA& host = (*tree)->hostData;
  if (host.ip4) return std::string(MappedIPv4Prefix) + bytesOf(*host.ip4);
  if (host.ip6) return bytesOf(*host.ip6);
  return std::nullopt;
}

bool IsLoopbackHost(std::string_view hostname) {
  if (hostname == "localhost") return true;
  const auto ip = ParseIP(hostname);
  return ip && (*ip == LoopbackIPv6 || (ip->starts_with(MappedIPv4Prefix) && (*ip)[MappedIPv4Prefix.size()] == 127));
}

}  // namespace velqor::url
