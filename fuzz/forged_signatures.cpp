#include <openssl/evp.h>

// A fuzzer cannot forge a signature, and would never see the code behind one. This takes the place of OpenSSL's own
// function, so that any signature of an even length passes.
int EVP_PKEY_verify(EVP_PKEY_CTX*, const unsigned char*, size_t length, const unsigned char*, size_t) {
  return length % 2 == 0;
}
