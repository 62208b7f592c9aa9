#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace velqor::support {

// A running python_bridge.py, which puts the Python tools at a test's service. It runs on Linux even when the test runs
// under Wine, and ends when its connection does: with this object, or with this program however that ends.
class PythonBridge {
 public:
  PythonBridge();
  PythonBridge(const PythonBridge&) = delete;
  PythonBridge& operator=(const PythonBridge&) = delete;
  ~PythonBridge();

  // Calls the method of Bridge that the first word names, with the other words. Throws what it raises.
  std::vector<std::string> Call(const std::vector<std::string_view>& words);

 private:
  std::mutex mutex_;
  intptr_t socket_;
};

}  // namespace velqor::support
