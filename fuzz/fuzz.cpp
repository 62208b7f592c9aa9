#include "fuzz.h"

#include <cstdio>
#include <cstdlib>

namespace velqor::fuzz {

extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  Try({data, size});
  return 0;
}

void Require(bool holds, std::source_location where) {
  if (holds) return;
  std::fprintf(stderr, "%s:%u: this does not hold\n", where.file_name(), where.line());
  std::abort();
}

}  // namespace velqor::fuzz
