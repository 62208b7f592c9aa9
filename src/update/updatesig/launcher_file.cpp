// The launcher image checks, for a file on disk.

#include "platform/files/files.h"
#include "update/updatesig/launcher_image.h"

namespace velqor::updatesig {

Status VerifyLauncherFile(std::string_view path) { return VerifyLauncherBytes(TRY(files::ReadAll(path))); }

Status VerifyLauncherRelease(std::string_view path, const ExpectedBuild& expected) {
  TRY(CheckLauncherKeyID());
  return VerifyLauncherReleaseBytes(TRY(files::ReadAll(path), "verify launcher QVSG signature"), expected);
}

}  // namespace velqor::updatesig
