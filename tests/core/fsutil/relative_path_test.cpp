/*
 * Pins down which relative paths CleanRelativePath accepts, with their cleaned form, and which it
 * refuses, with the reason. Each case pairs an input with the expected text, and a refusal must
 * also be recognizable as ErrUnsafePath.
 */
#include "core/fsutil/paths.h"
#include "support/matchers.h"

namespace velqor::fsutil {
namespace {

using namespace support;
using Case = std::pair<std::string_view, std::string>;

TEST(CleanRelativePath, CleansWhatStaysInside) {
  // Steps are resolved before names are checked, so the "nul" that ".." removes does no harm. COM0
  // and com10 are ordinary names.
  const Case cases[]{{"./a//b/", "a/b"},   {R"(a\b\..\c)", "a/c"}, {"..data/x", "..data/x"}, {"COM0", "COM0"},
                     {"CONIN$", "CONIN$"}, {"com10", "com10"},     {"console", "console"},   {"nul/../ä b", "ä b"}};
  for (const auto& [path, cleaned] : cases) EXPECT_THAT(CleanRelativePath(path), Gives(cleaned));
}

TEST(CleanRelativePath, RefusesTheRest) {
  // Messages quote the path with its backslashes already turned into slashes. A path that cleans
  // to the base folder itself, such as "a/..", is refused too.
  const Case cases[]{
      {"", "empty path"},
      {{"a\0b", 3}, "NUL byte"},
      {R"(\\host\share)", R"(absolute path "//host/share")"},
      {"C:a", R"(drive-qualified path "C:a")"},
      {"a.txt:stream", R"(colon in path "a.txt:stream")"},
      {R"(a\..\..\b)", R"(path traversal "a/../../b")"},
      {"a/..", R"(path traversal "a/..")"},
      {"..", R"(path traversal "..")"},
      {"a/con.tar.gz/b", R"(reserved name "con.tar.gz")"},
      {"Lpt9.log", R"(reserved name "Lpt9.log")"},
      {"clock$", R"(reserved name "clock$")"},
      {"a./b", R"(reserved name "a.")"},
      {".. /b", R"(reserved name ".. ")"},
  };
  for (const auto& [path, reason] : cases) {
    EXPECT_THAT(CleanRelativePath(path), testing::AllOf(FailsWith("unsafe path: " + reason), FailsAs(ErrUnsafePath)));
  }
}

}  // namespace
}  // namespace velqor::fsutil
