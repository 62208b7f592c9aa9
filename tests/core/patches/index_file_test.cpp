/*
 * Fixes the exact bytes of the installed index on disk, then loads the same file and expects an
 * equal index, so writing and reading must stay in step.
 */
#include "core/patches/index.h"
#include "support/matchers.h"
#include "support/temp_dir.h"

namespace velqor::patches {
namespace {

using namespace support;

TEST(IndexFile, IsWrittenToTheByte) {
  const TempDir dir;
  const std::string path = dir / "cache/installed.json";
  // No file exists yet, and loading still gives an empty index.
  Index index = Must(LoadIndex(path));
  Must(index.Save(path));
  EXPECT_EQ(ReadFile(path), "{\n  \"schema_version\": 1,\n  \"patches\": {}\n}\n");

  // 1709208000 is noon UTC; the offset of 3600 seconds makes it 13:00 and the 120 million
  // nanoseconds become .12. The second file has no size, so that member is left out, while its
  // empty hash is still written.
  index.Set({"Zeta",
             "1.0",
             "v/z.qvp",
             true,
             {{"v/z.qvp", "ab", 5}, {"a&b"}},
             {1'709'208'000, 120'000'000, 3600},
             "cd",
             "b1"});
  index.Set({.ID = "alpha"});
  Must(index.Save(path));
  EXPECT_EQ(ReadFile(path), R"({
  "schema_version": 1,
  "patches": {
    "alpha": {
      "id": "alpha",
      "version": "",
      "enabled": false,
      "installed_at": "0001-01-01T00:00:00Z"
    },
    "zeta": {
      "id": "Zeta",
      "version": "1.0",
      "primary_file": "v/z.qvp",
      "enabled": true,
      "files": [
        {
          "path": "v/z.qvp",
          "sha256": "ab",
          "size": 5
        },
        {
          "path": "a\u0026b",
          "sha256": ""
        }
      ],
      "installed_at": "2024-02-29T13:00:00.12+01:00",
      "archive_sha256": "cd",
      "backup_id": "b1"
    }
  }
}
)");
  EXPECT_THAT(LoadIndex(path), Gives(index));
  // A folder in the file's place is an error, unlike a missing file.
  EXPECT_FALSE(LoadIndex(dir.Path()).has_value());
}

}  // namespace
}  // namespace velqor::patches
