// The operations of this package that take a path.

#include "base/io/buffered.h"
#include "core/fsutil/hash.h"
#include "core/qvp/module.h"
#include "core/qvp/module_key.h"
#include "core/qvp/signature.h"
#include "platform/files/files.h"

namespace velqor::qvp {

Result<Image> Open(std::string_view path) { return Image::Parse(io::Buffered(TRY(files::OpenSource(path)))); }

Result<Manifest> ReadFile(std::string_view path) { return ReadManifest(TRY(Open(path))); }

Result<SignatureStatus> VerifySignature(std::string_view path, const crypto::RSAPublicKey& key) {
  return VerifySignature(*TRY(files::OpenSource(path)), key);
}

Result<SignatureStatus> VerifyVelqorSignature(std::string_view path) {
  return VerifySignature(path, ModulePublicKey());
}

Result<std::string> ReadEmbeddedReleaseStatement(std::string_view path) {
  const std::string file = TRY(files::ReadAll(path));
  const Release release = TRY(SplitRelease(file));
  return std::string(release.Statement);
}

Result<std::string> HashReleaseBody(std::string_view path) {
  const std::string file = TRY(files::ReadAll(path));
  const Release release = TRY(SplitRelease(file));
  return fsutil::HashBytes(release.Body);
}

}  // namespace velqor::qvp
