#include "platform/http/client.h"

#include "base/text/text.h"
#include "base/url/url.h"
#include "platform/http/exchange.h"
#include "platform/http/gzip.h"
#include "platform/http/session.h"

namespace velqor::http {
namespace {

// Where an answer sends us next; empty when it is the final one.
std::string redirectOf(const Exchange& exchange) {
  const int status = exchange.StatusCode();
  const bool redirects = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
  return redirects ? exchange.HeaderValue("Location") : "";
}

Response responseOf(std::unique_ptr<Exchange> exchange, bool acceptGzip) {
  const bool compressed = acceptGzip && text::EqualFold(exchange->HeaderValue("Content-Encoding"), "gzip");
  return {.StatusCode = exchange->StatusCode(),
          .StatusText = std::string(text::Trim(fmt::format("{} {}", exchange->StatusCode(), exchange->Reason()))),
          .ContentLength = compressed ? -1 : exchange->ContentLength(),
          .Body = compressed ? ExpandGzip(std::move(exchange)) : std::move(exchange)};
}

}  // namespace

Client::Client(Options options)
    : options_(std::move(options)), sessions_(std::make_unique<SessionPool>(options_.IdleTimeout)) {}

Client::~Client() = default;

Result<Response> Client::Get(const cancel::Context& context, const Request& request) const {
  const url::URL address = TRY(url::Parse(request.URL));
  return TRY(follow(context, address, request), "Get {}", text::Quote(request.URL));
}

Result<Response> Client::follow(const cancel::Context& context, url::URL address, const Request& request) const {
  std::vector<Header> headers = request.Headers;
  if (request.AcceptGzip) headers.push_back({"Accept-Encoding", "gzip"});

  for (int requests = 1;; ++requests) {
    auto exchange = std::make_unique<Exchange>(context, options_);
    TRY(exchange->Start(*sessions_, address, headers));
    const std::string location = redirectOf(*exchange);
    if (location.empty() || !options_.CheckRedirect) return responseOf(std::move(exchange), request.AcceptGzip);

    address = TRY(address.Resolve(location));
    TRY(options_.CheckRedirect(address.String(), requests));
  }
}

}  // namespace velqor::http
