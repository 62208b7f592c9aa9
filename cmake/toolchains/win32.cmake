set(VELQOR_PRESET win32)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR X86)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)

# Floating point as on every other target, not x87. Windows aligns the stack to 4 bytes only, and SSE needs 16.
set(VELQOR_TARGET_FLAGS -msse2 -mfpmath=sse -mincoming-stack-boundary=2 -fstack-protector-strong)
