#include "base/buildinfo/buildinfo.h"

#include <gtest/gtest.h>

TEST(BuildInfo, ModuleKeyIsASigningKeyBlob) {
  EXPECT_TRUE(velqor::buildinfo::ModulePublicKeyHeader.starts_with("0x06,0x02,0x00,0x00,0x00,0x24,0x00,0x00,0x52,"));
}
