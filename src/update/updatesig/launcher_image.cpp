#include "update/updatesig/launcher_image.h"

#include "base/text/text.h"
#include "core/fsutil/hash.h"
#include "core/manifest/ids.h"
#include "core/qvp/signature.h"
#include "update/updatesig/document.h"

namespace velqor::updatesig {
namespace {

bool matchesIdentity(const json::Value& claims, const ExpectedBuild& expected) {
  const auto* version = claims["version"].If<std::string>();
  const std::string_view channel = claims["channel"].Text();
  return claims["client"].Text() == LauncherProduct && version && *version == expected.Version &&
         manifest::IsChannel(channel) && (expected.Channel.empty() || channel == expected.Channel);
}

// A statement that names no target at all is one of a 64-bit build.
bool matchesTarget(const json::Value& claims, std::string_view architecture) {
  if (!claims.Find("platform") && !claims.Find("architecture")) return architecture == ArchitectureAMD64;
  return claims["platform"].Text() == WindowsPlatform && claims["architecture"].Text() == architecture;
}

}  // namespace

Status CheckLauncherKeyID() {
  if (text::IsBlank(LauncherKeyID)) return Error("launcher signing key ID is not embedded");
  return {};
}

Status VerifyLauncherBytes(std::string_view file) {
  const SigningKey key = TRY(publicKeyFor(LauncherPurpose));
  const qvp::SignatureStatus status = TRY(qvp::VerifySignedBytes(file, key.Key));
  if (status.Present && status.Valid) return {};
  return Error(status.Problem.empty() ? "signature is missing" : status.Problem);
}

Status VerifyLauncherReleaseBytes(std::string_view file, const ExpectedBuild& expected) {
  TRY(VerifyLauncherBytes(file), "verify launcher QVSG signature");
  const qvp::Release release = TRY(qvp::SplitRelease(file), "read launcher release statement");
  const json::Value claims =
      TRY(VerifyCompact(release.Statement, LauncherPurpose), "verify launcher release statement");
  if (!matchesIdentity(claims, expected)) return Error("release statement does not match launcher identity");
  if (!text::EqualFold(claims["sha256"].Text(), fsutil::HashBytes(release.Body))) {
    return Error("embedded launcher body SHA-256 mismatch");
  }

  const std::string_view architecture = TRY(LauncherArchitecture(io::MemorySource(file)));
  if (architecture != expected.Architecture) {
    return Errorf("launcher PE architecture {} does not match expected {}", text::Quote(architecture),
                  text::Quote(expected.Architecture));
  }
  if (!matchesTarget(claims, architecture)) return Error("release statement does not match launcher PE target");
  return {};
}

}  // namespace velqor::updatesig
