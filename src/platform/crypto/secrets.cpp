/*
 * Fills buffers with system randomness, runs AES-GCM through CNG and wraps secrets with the data
 * protection API. SealGCM and OpenGCM share runGCM, which takes the CNG function to run and a tag
 * buffer that sealing fills and opening supplies. Random and Unprotect return their bytes in a
 * Secret, whose destructor wipes them.
 */
#include "platform/crypto/secrets.h"

#include <windows.h>
// They need the declarations above.
#include <bcrypt.h>
#include <wincrypt.h>

#include "base/errors/defer.h"
#include "platform/crypto/cng.h"
#include "platform/win/handle.h"
#include "platform/win/win.h"

namespace velqor::crypto {
namespace {

using cng::BytesOf;
using cng::SizeOf;

// Writes through the view into the caller's buffer, so that buffer must be writable and already
// have its final size.
Status fillRandom(std::string_view bytes) {
  return cng::Check(BCryptGenRandom(nullptr, BytesOf(bytes), SizeOf(bytes), BCRYPT_USE_SYSTEM_PREFERRED_RNG));
}

void* openGCMProvider() {
  void* provider = cng::OpenProvider(BCRYPT_AES_ALGORITHM);
  // An array, not a pointer, so that sizeof below counts the bytes of the whole name with its
  // terminator.
  wchar_t mode[] = BCRYPT_CHAIN_MODE_GCM;
  const bool chained =
      BCryptSetProperty(provider, BCRYPT_CHAINING_MODE, reinterpret_cast<PUCHAR>(mode), sizeof mode, 0) == 0;
  return chained ? provider : nullptr;
}

// Runs BCryptEncrypt, which fills the tag in, or BCryptDecrypt, which checks it.
Result<std::string> runGCM(decltype(&BCryptEncrypt) cipher, const Secret& key, std::string_view nonce,
                           std::string_view input, std::string_view associated, std::string& tag) {
  if (key.View().size() != AESKeySize || nonce.size() != GCMNonceSize)
    return Error("invalid AES-GCM key or nonce size");

  // Opened at the first call and kept for the life of the process; C++ makes concurrent first
  // calls wait for the one that initializes it.
  static void* const provider = openGCMProvider();
  BCRYPT_KEY_HANDLE schedule = nullptr;
  TRY(cng::Check(BCryptGenerateSymmetricKey(provider, &schedule, nullptr, 0, BytesOf(key.View()), AESKeySize, 0)));
  const Defer release([&] { BCryptDestroyKey(schedule); });

  BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info;
  BCRYPT_INIT_AUTH_MODE_INFO(info);
  info.pbNonce = BytesOf(nonce);
  info.cbNonce = SizeOf(nonce);
  info.pbAuthData = BytesOf(associated);
  info.cbAuthData = SizeOf(associated);
  // The tag is written here when sealing and read here when opening, so it must have its full size
  // beforehand.
  info.pbTag = BytesOf(tag);
  info.cbTag = SizeOf(tag);

  // GCM adds no padding, so the output is as long as the input.
  std::string output(input.size(), '\0');
  ULONG written = 0;
  TRY(cng::Check(cipher(schedule, BytesOf(input), SizeOf(input), &info, nullptr, 0, BytesOf(output), SizeOf(output),
                        &written, 0)));
  return output;
}

std::span<char> contentOf(const DATA_BLOB& blob) { return {reinterpret_cast<char*>(blob.pbData), blob.cbData}; }

}  // namespace

Result<std::string> RandomBytes(size_t count) {
  std::string bytes(count, '\0');
  TRY(fillRandom(bytes));
  return bytes;
}

Result<Secret> Secret::Random(size_t count) {
  Secret secret{std::vector<char>(count)};
  TRY(fillRandom(secret.View()));
  return secret;
}

Secret::~Secret() { SecureZeroMemory(bytes_.data(), bytes_.size()); }

Result<std::string> SealGCM(const Secret& key, std::string_view nonce, std::string_view plain,
                            std::string_view associated) {
  std::string tag(GCMTagSize, '\0');
  std::string ciphertext = TRY(runGCM(BCryptEncrypt, key, nonce, plain, associated, tag));
  return std::move(ciphertext) + tag;
}

Result<std::string> OpenGCM(const Secret& key, std::string_view nonce, std::string_view sealed,
                            std::string_view associated) {
  if (sealed.size() < GCMTagSize) return Error("sealed data is too short");
  // The tag is the last 16 bytes: of 116 sealed bytes, 100 are ciphertext. Exactly 16 bytes are a
  // sealed empty text.
  const size_t size = sealed.size() - GCMTagSize;
  std::string tag(sealed.substr(size));
  return runGCM(BCryptDecrypt, key, nonce, sealed.substr(0, size), associated, tag);
}

Result<std::string> Protect(const Secret& secret) {
  DATA_BLOB input{SizeOf(secret.View()), BytesOf(secret.View())};
  DATA_BLOB output{};
  if (!CryptProtectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output))
    return win::LastError();
  const win::LocalMemory owner(output.pbData);
  const auto wrapped = contentOf(output);
  return std::string(wrapped.begin(), wrapped.end());
}

Result<Secret> Unprotect(std::string_view wrapped) {
  DATA_BLOB input{SizeOf(wrapped), BytesOf(wrapped)};
  DATA_BLOB output{};
  if (!CryptUnprotectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output))
    return win::LastError();
  const win::LocalMemory owner(output.pbData);
  // Declared after `owner`, so it runs first: the plain bytes are zeroed while the memory is still
  // allocated. By then the returned Secret has its own copy.
  const Defer wipe([&] { SecureZeroMemory(output.pbData, output.cbData); });
  return Secret(contentOf(output));
}

}  // namespace velqor::crypto
