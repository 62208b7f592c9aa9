// What the compiler's stack protector calls for. MinGW's own version asks CryptoAPI for its random number, which loads
// system DLLs, and through them a "version.dll" beside the launcher, before main can forbid that.

#include <cstdint>

extern "C" {

uintptr_t __stack_chk_guard;

[[noreturn]] void __stack_chk_fail() { __builtin_trap(); }
}

namespace {

// As unpredictable as the processor's clock and the randomised addresses of the image and the stack.
[[gnu::constructor(101), gnu::no_stack_protector]] void chooseGuard() {
  const uint64_t clock = __builtin_ia32_rdtsc();
  const auto image = reinterpret_cast<uintptr_t>(&__stack_chk_guard);
  const auto stack = reinterpret_cast<uintptr_t>(&clock);
  __stack_chk_guard = static_cast<uintptr_t>(clock ^ (clock >> 32)) ^ image ^ (stack << 8);
}

}  // namespace
