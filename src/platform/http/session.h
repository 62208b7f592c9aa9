#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "base/errors/result.h"

namespace velqor::http {

struct InternetCloser {
  void operator()(void* handle) const;
};

// The one owner of a WinHTTP handle.
using InternetHandle = std::unique_ptr<void, InternetCloser>;

// A WinHTTP error code in words.
Error InternetError(uint32_t code);
Error LastInternetError();

// WinHTTP keeps connections alive within a session, and a session has one proxy.
class SessionPool {
 public:
  explicit SessionPool(std::chrono::milliseconds idleTimeout) : idleTimeout_(idleTimeout) {}

  // The session for a proxy ("host:port", or empty for none). One that was not asked for within the idle time-out is
  // replaced, which drops its connections.
  Result<std::shared_ptr<void>> Get(const std::string& proxy);

 private:
  struct Session {
    std::shared_ptr<void> Handle;
    std::chrono::steady_clock::time_point LastUsed;
  };

  std::chrono::milliseconds idleTimeout_;
  std::mutex mutex_;
  std::map<std::string, Session> sessions_;
};

}  // namespace velqor::http
