#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/cancel/context.h"
#include "base/errors/result.h"
#include "base/io/io.h"
#include "base/url/url.h"

namespace velqor::http {

// A proxy that asked for a login refused the one that its setting gives.
inline constexpr NamedError ErrProxyLoginRefused{"the proxy refused the login"};

struct Header {
  std::string Name;
  std::string Value;
};

struct Request {
  std::string URL;
  std::vector<Header> Headers = {};

  // Asks for a compressed answer and expands it while it is read, so a limit on the body bounds the expanded bytes.
  bool AcceptGzip = false;
};

struct Response {
  int StatusCode = 0;
  std::string StatusText;      // the code and its reason phrase: "404 Not Found"
  int64_t ContentLength = -1;  // -1 when it is not stated, or the body is being expanded

  // Fails as soon as the request's context ends, and when it is cut short. Dropping it ends the request.
  std::unique_ptr<io::Reader> Body;

  bool Successful() const { return StatusCode >= 200 && StatusCode <= 299; }
};

struct Options {
  // Asked before each redirect, with its address and the number of requests made so far. An error refuses it.
  // Without this function no redirect is followed.
  std::function<Status(const std::string& address, int requests)> CheckRedirect;

  std::chrono::milliseconds HandshakeTimeout = std::chrono::seconds(15);
  std::chrono::milliseconds HeaderTimeout = std::chrono::seconds(30);

  // For a connection that is kept for the next request, and for one that falls silent in the middle of a body.
  std::chrono::milliseconds IdleTimeout = std::chrono::seconds(90);
};

class SessionPool;

// Fetches over HTTP and HTTPS, from any number of threads at once. Certificates and host names are always verified
// against the system's roots, and proxies come from HTTPS_PROXY, HTTP_PROXY and NO_PROXY. Nothing is opened or loaded
// before the first request.
class Client {
 public:
  explicit Client(Options options);
  ~Client();

  // Follows redirects and returns once the headers of the final answer are in, whatever its status.
  Result<Response> Get(const cancel::Context& context, const Request& request) const;

 private:
  Result<Response> follow(const cancel::Context& context, url::URL address, const Request& request) const;

  Options options_;
  std::unique_ptr<SessionPool> sessions_;
};

}  // namespace velqor::http
