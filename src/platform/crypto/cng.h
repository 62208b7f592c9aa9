#pragma once

#include <cstdint>
#include <string_view>

#include "base/errors/result.h"

// Shared by the sources of this package.
namespace velqor::crypto::cng {

// The system's functions take input through pointers that are not const, but leave it alone.
inline uint8_t* BytesOf(std::string_view bytes) { return reinterpret_cast<uint8_t*>(const_cast<char*>(bytes.data())); }
inline uint32_t SizeOf(std::string_view bytes) { return static_cast<uint32_t>(bytes.size()); }

inline Status Check(int32_t status) {
  if (status < 0) return Errorf("cryptography failed with status {:#x}", static_cast<uint32_t>(status));
  return {};
}

// Opens a provider that stays for the life of the process; null when the system lacks it, which fails every use.
void* OpenProvider(const wchar_t* algorithm);

}  // namespace velqor::crypto::cng
