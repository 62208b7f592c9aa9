#pragma once

#include <memory>

#include "base/io/io.h"

namespace velqor::http {

// A stream that expands `compressed` only as far as it is read, and fails on damaged or truncated data.
std::unique_ptr<io::Reader> ExpandGzip(std::unique_ptr<io::Reader> compressed);

}  // namespace velqor::http
