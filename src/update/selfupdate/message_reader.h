#pragma once

#include <string>

#include "base/errors/result.h"
#include "base/io/io.h"
#include "base/json/value.h"

namespace velqor::selfupdate {

// All that one side of the handoff reads from the other.
inline constexpr size_t MaxExchangeSize = 16 * io::KiB;

// Takes one JSON value after the other from a stream that outlives it, never waiting for more than the next one.
class MessageReader {
 public:
  explicit MessageReader(io::Reader& stream) : stream_(stream) {}

  Result<json::Value> Next();

 private:
  io::Reader& stream_;
  std::string received_;
  size_t consumed_ = 0;
};

}  // namespace velqor::selfupdate
