#include "update/updater/signed_catalog.h"

#include "base/encoding/encoding.h"
#include "base/text/text.h"
#include "base/url/url.h"
#include "core/fsutil/hash.h"
#include "core/manifest/ids.h"
#include "update/updatesig/document.h"

namespace velqor::updater {
namespace {

constexpr std::string_view CatalogAudience = "zentrik-patch-catalog";

std::string_view catalogGame(std::string_view address) {
  const auto parsed = url::Parse(address);
  if (!parsed) return {};
  const std::string game = text::Lower(text::Trim(parsed->QueryValue("game")));
  return game == manifest::DroskGame ? manifest::DroskGame : manifest::OrvikGame;
}

Result<manifest::Manifest> readClaims(const json::Value& claims) {
  if (claims["aud"].Text() != CatalogAudience) return Error("patch catalog has the wrong audience");
  const auto* payload = claims["manifest_json_base64url"].If<std::string>();
  if (!payload) return Error("patch catalog has no manifest payload");

  const std::string bytes = TRY(encoding::DecodeBase64(*payload, encoding::Base64::RawURL), "decode patch catalog");
  manifest::Manifest catalog = TRY(manifest::Parse(bytes));
  const std::string_view hash = claims["manifest_sha256"].Text();
  if (!hash.empty() && !text::EqualFold(hash, fsutil::HashBytes(bytes))) return Error("patch catalog SHA-256 mismatch");
  return catalog;
}

}  // namespace

Result<manifest::Manifest> openSignedCatalog(std::string_view jws, std::string_view address) {
  const json::Value claims = TRY(updatesig::VerifyCompact(jws, updatesig::PatchPurpose), "verify patch catalog");
  manifest::Manifest catalog = TRY(readClaims(claims));
  const std::string_view game = catalogGame(address);
  if (!catalog.Game.empty() && catalog.Game != game) {
    return Errorf("catalog is for {}, but the active profile is {}", catalog.Game, game);
  }
  return catalog;
}

}  // namespace velqor::updater
