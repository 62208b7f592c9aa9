#pragma once

#include <memory>
#include <string_view>

#include "base/io/io.h"

namespace velqor::bench {

// The body at a plain HTTP address, the cheapest way that WinHTTP has: blocking calls, which nothing can cancel.
class BareDownload final : public io::Reader {
 public:
  explicit BareDownload(std::string_view address);

  Result<size_t> Read(std::span<char> buffer) override;

 private:
  using Handle = std::shared_ptr<void>;

  Handle session_;
  Handle connection_;
  Handle request_;
};

}  // namespace velqor::bench
