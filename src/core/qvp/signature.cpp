#include "core/qvp/signature.h"

#include <algorithm>

namespace velqor::qvp {
namespace {

constexpr size_t SignatureTrailerSize = 8;
constexpr size_t StatementTrailerSize = 12;
constexpr uint8_t TrailerVersion = 1;
constexpr uint8_t RSAWithSHA256 = 1;
constexpr size_t MaxSignatureSize = 512;
constexpr size_t MaxStatementSize = 16 * io::KiB;

// Removes the last `size` bytes, which must be there, and gives them.
std::string_view takeEnd(std::string_view& bytes, size_t size) {
  const std::string_view end = bytes.substr(bytes.size() - size);
  bytes.remove_suffix(size);
  return end;
}

bool hasTrailer(std::string_view bytes, std::string_view magic, size_t size) {
  return bytes.size() >= size && takeEnd(bytes, size).starts_with(magic);
}

struct SignedFile {
  std::string_view Content;  // the whole file, unless it has a usable signature
  std::string_view Signature;
  SignatureStatus Trailer;
};

SignedFile splitSignature(std::string_view file) {
  if (!hasTrailer(file, "QVSG", SignatureTrailerSize)) return {file};
  std::string_view content = file;
  const std::string_view trailer = takeEnd(content, SignatureTrailerSize);
  SignatureStatus status{.Present = true, .Algorithm = static_cast<uint8_t>(trailer[5])};
  const auto unusable = [&](std::string problem) {
    status.Problem = std::move(problem);
    return SignedFile{file, {}, status};
  };

  const uint8_t version = trailer[4];
  if (version != TrailerVersion) return unusable(fmt::format("unsupported version {}", version));
  const uint16_t length = io::U16(trailer, 6);
  status.Length = length;
  if (length == 0 || length > MaxSignatureSize) return unusable(fmt::format("bad signature length {}", length));
  if (length >= content.size()) return unusable("signature length exceeds file size");
  if (status.Algorithm != RSAWithSHA256) return unusable(fmt::format("unsupported algorithm {}", status.Algorithm));
  const std::string_view signature = takeEnd(content, length);
  return {content, signature, status};
}

Result<Release> splitReleaseStatement(std::string_view content) {
  if (!hasTrailer(content, "QVRS", StatementTrailerSize)) return Error("embedded release statement is missing");
  const std::string_view trailer = takeEnd(content, StatementTrailerSize);
  const uint8_t version = trailer[4];
  if (version != TrailerVersion) return Errorf("unsupported embedded release statement version {}", version);
  const uint32_t length = io::U32(trailer, 8);
  if (length == 0 || length > MaxStatementSize || length > content.size()) {
    return Error("invalid embedded release statement length");
  }
  const std::string_view statement = takeEnd(content, length);
  return Release{content, statement};
}

Result<std::string> digestOfFirst(uint64_t size, const io::Source& file) {
  constexpr uint64_t PieceSize = 64 * io::KiB;
  crypto::SHA256 hash;
  for (uint64_t offset = 0; offset < size; offset += PieceSize) {
    hash.Update(TRY(file.Bytes(offset, std::min(PieceSize, size - offset))));
  }
  return hash.Finish();
}

}  // namespace

Result<SignatureStatus> VerifySignature(const io::Source& file, const crypto::RSAPublicKey& key) {
  // The longest signature, its trailer and one signed byte are all that it takes to judge the layout.
  const uint64_t tailSize = std::min<uint64_t>(file.Size(), 1 + MaxSignatureSize + SignatureTrailerSize);
  const std::string tail = TRY(file.Bytes(file.Size() - tailSize, tailSize));
  auto [signedTail, signature, status] = splitSignature(tail);
  if (!status.Present || !status.Problem.empty()) return status;
  if (key.Modulus.empty()) return Error("nil RSA public key");

  const std::string digest = TRY(digestOfFirst(file.Size() - tailSize + signedTail.size(), file));
  status.Valid = crypto::VerifyRSA(key, digest, signature);
  if (!status.Valid) status.Problem = "signature mismatch";
  return status;
}

Result<SignatureStatus> VerifySignedBytes(std::string_view file, const crypto::RSAPublicKey& key) {
  return VerifySignature(io::MemorySource(file), key);
}

Result<Release> SplitRelease(std::string_view file) {
  const SignedFile split = splitSignature(file);
  if (!split.Trailer.Problem.empty()) return Error(split.Trailer.Problem);
  return splitReleaseStatement(split.Content);
}

}  // namespace velqor::qvp
