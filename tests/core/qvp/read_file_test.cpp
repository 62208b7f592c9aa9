#include "core/fsutil/hash.h"
#include "core/qvp/module.h"
#include "core/qvp/signature.h"
#include "support/matchers.h"
#include "support/modules.h"
#include "support/signing.h"
#include "support/temp_dir.h"

namespace velqor::qvp {
namespace {

using namespace support;

TEST(ReadFile, ReadsModulesAndLaunchersFromDisk) {
  const TempDir dir;
  const std::string module = dir.Write("a.qvp", Fixture("signed.qvp"));
  EXPECT_EQ(Must(ReadFile(module)).ID, "night-racing");
  EXPECT_TRUE(Must(VerifyVelqorSignature(module)).Valid);

  const std::string body = Fixture("orvik.exe");
  const std::string launcher = dir.Write("launcher.exe", SignLauncher(body, "1.0"));
  EXPECT_THAT(HashReleaseBody(launcher), Gives(fsutil::HashBytes(body)));
  EXPECT_THAT(ReadEmbeddedReleaseStatement(launcher), Gives(testing::StartsWith("eyJ")));

  EXPECT_THAT(ReadFile(dir / "missing"), FailsAs(io::ErrNotExist));
  EXPECT_THAT(VerifyVelqorSignature(dir / "missing"), FailsAs(io::ErrNotExist));
}

}  // namespace
}  // namespace velqor::qvp
