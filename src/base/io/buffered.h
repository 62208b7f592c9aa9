#pragma once

#include <memory>

#include "base/io/io.h"

namespace velqor::io {

// Serves many small reads of `source` from a few blocks that it keeps. The result is for one thread at a time.
std::unique_ptr<Source> Buffered(std::unique_ptr<Source> source);

}  // namespace velqor::io
