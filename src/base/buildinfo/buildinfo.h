#pragma once

#include <string_view>

// The settings of this build. One generated source defines them all, so another variant of the launcher is a relink.
namespace velqor::buildinfo {

extern const std::string_view Version;

// "production" or "development".
extern const std::string_view Mode;

// Scheme, host and port of the catalog service, without a trailing slash.
extern const std::string_view CatalogOrigin;

// What the Support button names and opens.
extern const std::string_view SiteName;
extern const std::string_view SupportURL;

// RSA keys of 3072 bits: the DER SubjectPublicKeyInfo in unpadded base64url.
extern const std::string_view PatchPublicKey;
extern const std::string_view LauncherPublicKey;

// An RSA key of 2048 bits: the 276 bytes of a CryptoAPI PUBLICKEYBLOB, each written as "0xNN,".
extern const std::string_view ModulePublicKeyHeader;

}  // namespace velqor::buildinfo
