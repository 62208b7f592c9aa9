#include "core/version/version.h"

#include <gtest/gtest.h>

#include "base/buildinfo/buildinfo.h"

namespace velqor::version {
namespace {

TEST(Version, NamesTheBuild) {
  EXPECT_EQ(Label(" 0.3.7 "), "v0.3.7");
  EXPECT_EQ(Label("beta-2"), "beta-2");
  EXPECT_EQ(Label(" "), "");
  EXPECT_EQ(UserAgent(), "Velqor-Launcher/" + std::string(buildinfo::Version));
}

}  // namespace
}  // namespace velqor::version
