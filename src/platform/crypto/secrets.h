#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors/result.h"

// Random bytes, and keeping things secret.
namespace velqor::crypto {

Result<std::string> RandomBytes(size_t count);

// Key material. It is never copied, and is overwritten with zeros when it goes.
class Secret {
 public:
  static Result<Secret> Random(size_t count);

  explicit Secret(std::span<const char> bytes) : bytes_(bytes.begin(), bytes.end()) {}
  Secret(Secret&&) = default;
  ~Secret();

  std::string_view View() const { return {bytes_.data(), bytes_.size()}; }

 private:
  std::vector<char> bytes_;
};

inline constexpr size_t AESKeySize = 32;
inline constexpr size_t GCMNonceSize = 12;
inline constexpr size_t GCMTagSize = 16;

// AES-256-GCM. The sealed form is the ciphertext followed by the tag; opening fails when anything was changed.
Result<std::string> SealGCM(const Secret& key, std::string_view nonce, std::string_view plain,
                            std::string_view associated);
Result<std::string> OpenGCM(const Secret& key, std::string_view nonce, std::string_view sealed,
                            std::string_view associated);

// Windows data protection: only the current user can unwrap what was wrapped. It never shows a prompt.
Result<std::string> Protect(const Secret& secret);
Result<Secret> Unprotect(std::string_view wrapped);

}  // namespace velqor::crypto
