#include "base/path/path.h"

#include "support/matchers.h"

namespace velqor::path {
namespace {

using namespace support;

TEST(Path, TakesPathsApart) {
  const struct {
    std::string Path, Cleaned, Dir, Base;
    bool Abs;
  } cases[] = {
      {"", ".", ".", ".", false},
      {"a//b/./c/..", R"(a\b)", R"(a\b\c)", "..", false},
      {"../a/../..", R"(..\..)", "..", "..", false},
      {"C:/../Games/", R"(C:\Games)", R"(C:\Games)", "Games", true},
      {R"(C:\)", R"(C:\)", R"(C:\)", R"(\)", true},
      {"C:a", "C:a", "C:.", "a", false},
      {R"(\a)", R"(\a)", R"(\)", "a", false},
      {"ab/../C:", R"(.\C:)", ".", "C:", false},
      {"//host/share", R"(\\host\share)", R"(\\host\share)", R"(\)", true},
      {R"(\\host\share\..\a)", R"(\\host\share\a)", R"(\\host\share\)", "a", true},
      {R"(\\?\UNC\host\share\..\a)", R"(\\?\UNC\host\share\a)", R"(\\?\UNC\host\share\)", "a", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Path);
    EXPECT_EQ(Clean(c.Path), c.Cleaned);
    EXPECT_EQ(Dir(c.Path), c.Dir);
    EXPECT_EQ(Base(c.Path), c.Base);
    EXPECT_EQ(IsAbs(c.Path), c.Abs);
  }
  EXPECT_EQ(Ext("a.b/c.tar.GZ"), ".GZ");
  EXPECT_EQ(Ext("a.b/c"), "");
  EXPECT_EQ(CleanSlashed(R"(./a//b\c/../d/)"), "a/d");
}

TEST(Path, JoinNeverInventsAVolume) {
  EXPECT_EQ(Join(R"(C:\Games)", "", "a/b", R"(\c)"), R"(C:\Games\a\b\c)");
  EXPECT_EQ(Join(R"(\)", R"(\host)", "share"), R"(\host\share)");
  EXPECT_EQ(Join("", ""), "");
}

TEST(Path, Rel) {
  EXPECT_THAT(Rel(R"(c:\Игры)", R"(C:\ИГРЫ\a\b)"), Gives(R"(a\b)"));
  EXPECT_THAT(Rel(R"(C:\Game)", R"(C:\Games)"), Gives(R"(..\Games)"));
  EXPECT_THAT(Rel(R"(\\host\share)", R"(\\host\share\)"), Gives("."));
  EXPECT_FALSE(Rel(R"(C:\a)", R"(D:\a)"));
  EXPECT_FALSE(Rel(R"(C:\a)", "C:a"));
  EXPECT_FALSE(Rel("..", "a"));
}

}  // namespace
}  // namespace velqor::path
