#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace velqor::support {

// A running tool_session.py, which puts the Python tools at a test's service. It runs on Linux even when the test runs
// under Wine, and ends when its connection does: with this object, or with this program however that ends.
class ToolSession {
 public:
  ToolSession();
  ToolSession(const ToolSession&) = delete;
  ToolSession& operator=(const ToolSession&) = delete;
  ~ToolSession();

  // Calls the method of Session that the first word names, with the other words. Throws what it raises.
  std::vector<std::string> Call(const std::vector<std::string_view>& words);

 private:
  std::mutex mutex_;
  intptr_t socket_;
};

}  // namespace velqor::support
