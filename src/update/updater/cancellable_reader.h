#pragma once

#include <string>

#include "base/io/io.h"
#include "update/updater/errors.h"

namespace velqor::updater {

// Reads from another reader until the context ends; from then on every read fails with ErrCancelled. Any other failure
// gets `activity` put in front of it, which tells it from a failure of whatever takes the bytes.
class CancellableReader final : public io::Reader {
 public:
  CancellableReader(const cancel::Context& context, io::Reader& reader, std::string activity)
      : context_(context), reader_(reader), activity_(std::move(activity)) {}

  Result<size_t> Read(std::span<char> buffer) override {
    TRY(checkCancelled(context_));
    const Result<size_t> count = reader_.Read(buffer);
    if (count) return count;
    TRY(checkCancelled(context_));
    return count.error().Wrapped(activity_);
  }

 private:
  const cancel::Context& context_;
  io::Reader& reader_;
  std::string activity_;
};

}  // namespace velqor::updater
