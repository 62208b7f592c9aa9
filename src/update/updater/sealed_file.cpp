#include "update/updater/sealed_file.h"

#include "base/path/path.h"
#include "core/fsutil/files.h"
#include "platform/files/files.h"
#include "platform/os/os.h"

namespace velqor::updater {
namespace {

constexpr uint64_t MaxWrappedKeySize = 8 * io::KiB;

Result<std::string> protectCacheKey(const crypto::Secret& key) {
  std::string wrapped = TRY(crypto::Protect(key));
  if (wrapped.empty() || wrapped.size() > MaxWrappedKeySize) return Error("unexpected DPAPI wrapped key size");
  return wrapped;
}

Result<crypto::Secret> unprotectCacheKey(std::string_view wrapped) {
  if (wrapped.empty()) return Error("missing DPAPI wrapped key");
  crypto::Secret key = TRY(crypto::Unprotect(wrapped));
  if (key.View().size() != crypto::AESKeySize) return Error("unexpected DPAPI unwrapped key size");
  return key;
}

// When another launcher is faster, its key stays and serves both.
Status createCacheKey(std::string_view path) {
  const crypto::Secret key = TRY(crypto::Secret::Random(crypto::AESKeySize));
  const Status created = fsutil::AtomicCreateFile(path, TRY(protectCacheKey(key)));
  return created.Is(io::ErrExist) ? Status{} : created;
}

enum class MissingKey { Create, Fail };

Result<crypto::Secret> cacheKey(MissingKey whenMissing) {
  const std::string localData = os::Getenv("LOCALAPPDATA");
  if (!path::IsAbs(localData)) return Error("LOCALAPPDATA must be an absolute path");
  const std::string keyFile = path::Join(localData, "zentrik-cache", "manifest-v1.dpapi");

  Result<std::string> wrapped = readRegularCacheFile(keyFile, MaxWrappedKeySize);
  if (wrapped.Is(io::ErrNotExist) && whenMissing == MissingKey::Create) {
    TRY(createCacheKey(keyFile));
    wrapped = readRegularCacheFile(keyFile, MaxWrappedKeySize);
  }
  return unprotectCacheKey(TRY(wrapped));
}

std::string cacheAAD(std::string_view path) { return (std::string(SealMagic) + '\0').append(path::Base(path)); }

}  // namespace

Result<std::string> sealCache(std::string_view path, std::string_view envelope) {
  if (envelope.size() > MaxEnvelopeSize) return Error("manifest cache payload is too large");
  const crypto::Secret key = TRY(cacheKey(MissingKey::Create), "protect manifest cache key");
  const std::string nonce = TRY(crypto::RandomBytes(crypto::GCMNonceSize), "generate manifest cache nonce");
  const std::string ciphertext = TRY(crypto::SealGCM(key, nonce, envelope, cacheAAD(path)));
  return std::string(SealMagic) + nonce + ciphertext;
}

Result<std::string> openCache(std::string_view path, std::string_view sealed) {
  if (!sealed.starts_with(SealMagic)) return Error("unknown or truncated encrypted manifest cache format");
  if (sealed.size() < SealOverhead || sealed.size() > MaxSealedSize) {
    return Error("invalid encrypted manifest cache length");
  }
  const crypto::Secret key = TRY(cacheKey(MissingKey::Fail), "unlock manifest cache key");
  const std::string_view nonce = sealed.substr(SealMagic.size(), crypto::GCMNonceSize);
  auto envelope = crypto::OpenGCM(key, nonce, sealed.substr(SealMagic.size() + nonce.size()), cacheAAD(path));
  if (!envelope) return Error("manifest cache authentication failed");
  return envelope;
}

Result<std::string> readRegularCacheFile(std::string_view path, uint64_t limit) {
  const files::Info info = TRY(files::Lstat(path));
  if (!info.IsRegular()) return Error("manifest cache is not a regular file");
  if (std::cmp_less_equal(info.Size, limit)) {
    files::File file = TRY(files::File::Open(path));
    std::string bytes = TRY(io::ReadAll(file, limit + 1));
    if (bytes.size() <= limit) return bytes;
  }
  return Error("manifest cache file is too large");
}

}  // namespace velqor::updater
