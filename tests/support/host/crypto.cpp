// The platform layer's hashes and signatures for Linux, so that portable tests and fuzzers reach the code behind them.

#include "platform/crypto/crypto.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/x509.h>

#include <memory>

namespace velqor::crypto {
namespace {

template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, std::integral_constant<decltype(Free), Free>>;
using Key = Owned<EVP_PKEY, EVP_PKEY_free>;
using KeyContext = Owned<EVP_PKEY_CTX, EVP_PKEY_CTX_free>;
using Number = Owned<BIGNUM, BN_free>;

const unsigned char* bytesOf(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }
unsigned char* bufferOf(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

std::string readNumber(const Key& key, const char* name) {
  BIGNUM* raw = nullptr;
  if (!EVP_PKEY_get_bn_param(key.get(), name, &raw)) return {};
  const Number number(raw);
  std::string bytes(BN_num_bytes(raw), '\0');
  BN_bn2bin(raw, bufferOf(bytes));
  return bytes;
}

template <class Decode>
Result<RSAPublicKey> parseKey(std::string_view der, Decode decode) {
  const unsigned char* next = bytesOf(der);
  const Key key(decode(&next, static_cast<long>(der.size())));
  if (!key || next != bytesOf(der) + der.size()) return Errorf("malformed public key");
  if (!EVP_PKEY_is_a(key.get(), "RSA")) return Errorf("public key is not RSA");
  return RSAPublicKey{readNumber(key, OSSL_PKEY_PARAM_RSA_N), readNumber(key, OSSL_PKEY_PARAM_RSA_E)};
}

Key importKey(const RSAPublicKey& key) {
  const Number modulus(BN_bin2bn(bytesOf(key.Modulus), static_cast<int>(key.Modulus.size()), nullptr));
  const Number exponent(BN_bin2bn(bytesOf(key.Exponent), static_cast<int>(key.Exponent.size()), nullptr));
  const Owned<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free> builder(OSSL_PARAM_BLD_new());
  OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_N, modulus.get());
  OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_E, exponent.get());
  const Owned<OSSL_PARAM, OSSL_PARAM_free> parameters(OSSL_PARAM_BLD_to_param(builder.get()));

  const KeyContext context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  EVP_PKEY* imported = nullptr;
  EVP_PKEY_fromdata_init(context.get());
  EVP_PKEY_fromdata(context.get(), &imported, EVP_PKEY_PUBLIC_KEY, parameters.get());
  return Key(imported);
}

}  // namespace

SHA256::SHA256() : native_(EVP_MD_CTX_new()) { EVP_DigestInit(static_cast<EVP_MD_CTX*>(native_), EVP_sha256()); }

SHA256::~SHA256() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(native_)); }

void SHA256::Update(std::string_view bytes) {
  EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(native_), bytes.data(), bytes.size());
}

std::string SHA256::Finish() {
  std::string digest(EVP_MD_get_size(EVP_sha256()), '\0');
  EVP_DigestFinal(static_cast<EVP_MD_CTX*>(native_), bufferOf(digest), nullptr);
  return digest;
}

Result<RSAPublicKey> ParsePKIXPublicKey(std::string_view der) {
  return parseKey(der, [](auto next, long size) { return d2i_PUBKEY(nullptr, next, size); });
}

Result<RSAPublicKey> ParsePKCS1PublicKey(std::string_view der) {
  return parseKey(der, [](auto next, long size) { return d2i_PublicKey(EVP_PKEY_RSA, nullptr, next, size); });
}

bool VerifyRSA(const RSAPublicKey& key, std::string_view digest, std::string_view signature) {
  const Key imported = importKey(key);
  if (!imported) return false;
  const KeyContext context(EVP_PKEY_CTX_new(imported.get(), nullptr));
  return EVP_PKEY_verify_init(context.get()) == 1 && EVP_PKEY_CTX_set_signature_md(context.get(), EVP_sha256()) == 1 &&
         EVP_PKEY_verify(context.get(), bytesOf(signature), signature.size(), bytesOf(digest), digest.size()) == 1;
}

}  // namespace velqor::crypto
