/*
 * Installs, updates and rolls back packages with 16 MiB files while a hook on malloc notes the
 * largest block, which must stay below 1 MiB. The files and requests are built before the watch
 * begins, because they do hold whole files in memory.
 */
#include <atomic>
#include <cstdlib>

#include "support/import_hook.h"
#include "update/updater/sandbox.h"

namespace velqor::updater {
namespace {

using namespace support;
using Streaming = Sandbox;

constexpr size_t LargeFileSize = 16 * io::MiB;

// Notes the largest block that anything in this program allocates while it lives.
class AllocationWatch {
 public:
  AllocationWatch() { Largest = 0; }

  // Static because the hook calls a plain function; each new watch starts it from zero.
  static inline std::atomic<size_t> Largest;

 private:
  static void* allocate(size_t size) {
    if (size > Largest) Largest = size;
    // Calls calloc because malloc is the hooked function, and a call to it could end up here
    // again.
    return std::calloc(size, 1);
  }

  ImportHook<void*(size_t)> hook_{"malloc", allocate};
};

TEST_F(Streaming, NoFileOfAPackageIsEverWholeInMemory) {
  CatalogService server;
  const std::string padding(LargeFileSize, 0);
  server.PublishPatch(
      {.ID = "fog", .Files = {{"velqor/fog.qvp", moduleBytes("fog", "1.0")}}, .FillerSize = LargeFileSize});
  const InstallRequest downloaded = fetchOffer(server, "fog");
  const InstallRequest largeModule = offer(
      "fog", "2.0", {{"velqor/fog.qvp", moduleBytes("fog", "2.0") + padding}, {"filler.bin", ""}, {"a.ini", padding}});
  const LoaderInstallRequest loader = offerLoader("1.0", {{"large", padding}});

  const AllocationWatch watch;
  Must(install(downloaded));
  Must(install(largeModule));
  Must(rollBack("fog"));
  Must(service_.InstallLoader({}, loader));
  // The lower bound proves that the hook saw allocations at all; without it a dead hook would
  // pass.
  EXPECT_THAT(AllocationWatch::Largest.load(), testing::AllOf(testing::Gt(0u), testing::Lt(io::MiB)));
}

}  // namespace
}  // namespace velqor::updater
