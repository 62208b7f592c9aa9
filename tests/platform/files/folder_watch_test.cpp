#include "platform/files/folder_watch.h"

#include <chrono>
#include <thread>

#include "platform/files/files.h"
#include "support/matchers.h"
#include "support/temp_dir.h"

namespace velqor::files {
namespace {

using namespace support;
using namespace testing;
using namespace std::chrono_literals;

// Windows tells of a change soon after it is made, on the watch's own thread.
std::vector<FolderChange> heardOnceThere(const FolderWatch& watch, uint64_t point, size_t count) {
  for (const auto deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < deadline;) {
    const auto heard = watch.Since(point);
    if (!heard || heard->Changes.size() >= count) return heard ? heard->Changes : std::vector<FolderChange>{};
    std::this_thread::sleep_for(1ms);
  }
  return {};
}

TEST(FolderWatch, HearsEachChangeOfAnEntryInItsOrderAndWhetherItIsStillThere) {
  const TempDir parent;
  const std::string dir = parent / "watched";
  const std::string module = parent.Write("watched/a.qvp", "1");
  const auto watch = Must(FolderWatch::Start(dir));
  const uint64_t start = watch->Now();
  EXPECT_THAT(watch->Since(start), Optional(Field(&Heard::Changes, IsEmpty())));

  Must(Rename(module, module + ".disabled"));
  EXPECT_THAT(heardOnceThere(*watch, start, 2), ElementsAre(FolderChange{FolderChange::RenamedFrom, "a.qvp"},
                                                            FolderChange{FolderChange::RenamedTo, "a.qvp.disabled"}));
  const uint64_t renamed = watch->Since(start)->Next;
  Must(Remove(module + ".disabled"));
  EXPECT_THAT(heardOnceThere(*watch, renamed, 1), Contains(FolderChange{FolderChange::Removed, "a.qvp.disabled"}));
  EXPECT_EQ(watch->Since(watch->Now() + 1), std::nullopt);

  EXPECT_TRUE(watch->StillThere());
  Must(Rename(dir, parent / "moved"));
  Must(MkdirAll(dir));
  EXPECT_FALSE(watch->StillThere()) << "another folder has taken its place";
}

}  // namespace
}  // namespace velqor::files
