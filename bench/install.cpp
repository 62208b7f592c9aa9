/*
 * Compares the updater's install of a 256 MiB patch with the least work that gives the same files:
 * download, hash and write the package, then unpack, hash and write its entries. Both fetch the
 * package from one CatalogService. Another install then runs on a second thread while this one
 * samples the memory of the process.
 */
#include <future>

#include "base/zip/archive.h"
#include "bench/bare_download.h"
#include "bench/benchmarks.h"
#include "bench/linux_process.h"
#include "platform/crypto/crypto.h"
#include "support/app/app_fixture.h"
#include "support/matchers.h"
#include "update/updater/service.h"

namespace velqor::bench {
namespace {

using support::Must;

// A peak that rises and falls between two samples goes unseen.
constexpr std::chrono::milliseconds SamplingPeriod{20};

// Serves one patch: a module, and 256 MiB that do not compress.
std::string publishLargePatch(support::CatalogService& server) {
  return server.PublishPatch({.ID = "large",
                              .Files = {{"velqor/large.qvp", support::MakeModule({.ID = "large"})}},
                              .FillerSize = 256 * io::MiB});
}

// Into an empty game, with nothing cached.
Milliseconds timeInstall(const std::string& catalogURL) {
  const support::AppFixture folder;
  Must(folder.Paths().Ensure());
  updater::Service service(folder.Paths());
  // Fetched before the stopwatch starts, so the figure covers the install alone.
  const auto catalog = Must(service.CheckSecure({}, catalogURL, "stable")).Manifest;

  const Stopwatch stopwatch;
  Must(service.Install({}, {.Manifest = catalog,
                            .Entry = catalog->Patches.front(),
                            .GameDir = folder.Game().Path(),
                            .PatchDir = folder.Game().PatchDir(),
                            .CatalogSource = {catalogURL, "stable"}}));
  return stopwatch.Elapsed();
}

// The digest is dropped, since only the cost of computing it counts. The file is returned still
// open, so that the caller can flush it: the package is flushed, the unpacked entries are not.
files::File hashAndWrite(io::Reader& reader, const std::string& path) {
  files::File file = Must(files::File::Create(path));
  crypto::SHA256 hash;
  std::vector<char> buffer(256 * io::KiB);
  // A read of 0 bytes ends the loop.
  while (const size_t count = Must(reader.Read(buffer))) {
    hash.Update({buffer.data(), count});
    Must(file.Write({buffer.data(), count}));
  }
  hash.Finish();
  return file;
}

Milliseconds timeBareInstall(const std::string& packageURL) {
  const support::TempDir dir;
  const Stopwatch stopwatch;
  // Connecting and waiting for the headers happen in this constructor, so it belongs inside the
  // timed span.
  BareDownload download(packageURL);
  Must(hashAndWrite(download, dir / "package.zip").Flush());
  zip::Archive archive = Must(zip::Archive::Open(Must(files::OpenSource(dir / "package.zip"))));
  for (const zip::Entry& entry : archive.Entries()) {
    // Naming each file by its index avoids creating folders such as velqor for the entries.
    hashAndWrite(*Must(archive.OpenEntry(entry)), dir / std::to_string(entry.Index));
  }
  return stopwatch.Elapsed();
}

// Of this whole process, during one more install: looking would slow those that are timed.
double peakMemory(const std::string& catalogURL) {
  const LinuxProcess self = LinuxProcess::Self();
  // With the deferred policy wait_for would never report a timeout, and the sampling loop would
  // end at once.
  auto install = std::async(std::launch::async, timeInstall, catalogURL);
  double peak = 0;
  while (install.wait_for(SamplingPeriod) == std::future_status::timeout) peak = std::max(peak, self.PrivateMemory());
  // Rethrows whatever made the install fail, so that no peak is reported for it.
  install.get();
  return peak;
}

}  // namespace

void MeasureInstall(Report& report) {
  support::CatalogService server;
  const std::string packageURL = publishLargePatch(server);
  const Timings timings =
      Race(3, [&] { return timeInstall(server.CatalogURL()); }, [&] { return timeBareInstall(packageURL); });
  report.AddRatio("install of 256 MiB", timings, 1.3);
  report.Add("install of 256 MiB: private memory", peakMemory(server.CatalogURL()), 64, "MiB");
}

}  // namespace velqor::bench
