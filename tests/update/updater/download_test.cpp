/*
 * Fetches packages from a test server and checks the file that results, the error, and how many
 * requests were made. The fixture puts a file with the text "older" at the destination first, so a
 * refused or cancelled fetch can be seen to leave it alone. The first tests call fetchFile
 * directly with a chosen size, fault or context. The later ones get an offer from the catalog and
 * go through the service, where the request count shows whether a download was reused.
 */
#include <thread>

#include "base/path/path.h"
#include "core/fsutil/hash.h"
#include "platform/files/files.h"
#include "support/file_faults.h"
#include "update/updater/extract.h"
#include "update/updater/fetch.h"
#include "update/updater/file_names.h"
#include "update/updater/sandbox.h"

namespace velqor::updater {
namespace {

using namespace support;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;

constexpr std::string_view FilesPath = CatalogService::FilesPath;

class Download : public Sandbox {
 protected:
  Download() { WriteFile(destination_, "older"); }

  Status fetch(int64_t size, const cancel::Context& context = {}, const FileCheck& check = {}) {
    const auto note = [this](const Progress& progress) { reports_.push_back(progress); };
    return fetchFile(client_, context, {address_, hash_, size}, destination_, note, check);
  }

  // This compares the whole folder, so a partial file left beside the target fails it as surely as
  // a changed target.
  void expectNoTrace() const { EXPECT_EQ(ReadTree(root_ / "to"), (Tree{{"file", "older"}})); }

  CatalogService server_;
  const http::Client client_{clientOptions()};
  // Members are set up in this order: the hash needs the bytes, and the address needs both the
  // server and the bytes.
  const std::string bytes_ = std::string(1000, 'x');
  const std::string hash_ = fsutil::HashBytes(bytes_);
  const std::string address_ = server_.PublishFile("/files/file", bytes_);
  const std::string destination_ = root_ / "to/file";
  std::vector<Progress> reports_;
};

TEST_F(Download, NeedsNeitherAListedSizeNorAStatedLength) {
  server_.Misbehave(FilesPath, Fault::NoLength);
  Must(fetch(0));
  EXPECT_EQ(ReadTree(root_ / "to"), (Tree{{"file", bytes_}}));
  // No total was known beforehand, neither from the caller nor from the server, yet the last
  // report must give 1000 of 1000.
  EXPECT_EQ(reports_.back(), (Progress{Stage::Download, 1000, 1000, "Download complete"}));
  EXPECT_EQ(server_.Requests().at(0).Headers["accept-encoding"], "identity");
}

TEST_F(Download, RefusesAnythingButTheListedBytes) {
  EXPECT_THAT(fetch(999), FailsWith("package size mismatch: server 1000, manifest 999"));
  // The check gives back the content of the file it was handed as its error, so this failure
  // proves that it saw the complete download and that its error is passed on.
  EXPECT_THAT(fetch(1000, {}, [](std::string_view path) { return Error(ReadFile(path)); }), FailsWith(bytes_));

  // Without a stated length, a wrong listed size shows only once the body has ended: 1000 bytes
  // came and 1001 were listed. In the last case the body is just as small, so the listed size
  // alone is what makes the package too large.
  const std::tuple<Fault, int64_t, std::string> cases[] = {
      {Fault::Tamper, 1000, "SHA-256 mismatch: got "},
      {Fault::Truncate, 1000, "read package: "},
      {Fault::Oversend, 1000, "package exceeds size limit"},
      {Fault::NoLength, 1001, "package size mismatch: received 1000, expected 1001"},
      {Fault::NoLength, io::GiB + 1, "package is too large"},
  };
  for (const auto& [fault, size, error] : cases) {
    server_.Misbehave(FilesPath, fault);
    EXPECT_THAT(fetch(size), FailsWith(StartsWith(error)));
  }
  server_.AnswerStatus(FilesPath, 404);
  EXPECT_THAT(fetch(1000), FailsWith("download package: HTTP 404 Not Found"));
  server_.RedirectTo(FilesPath, "http://example.org/file");
  EXPECT_THAT(fetch(1000), FailsWith(StartsWith("download package: ")));
  EXPECT_THAT(fetchFile(client_, {}, {"http://example.org/file", hash_}, destination_, {}),
              FailsWith(testing::EndsWith("must use HTTPS")));
  // The target was written once, by the constructor, so a replacement by one of the refused
  // fetches above would still show here.
  expectNoTrace();
}

TEST_F(Download, CanBeCancelledWhileTheServerIsSilent) {
  server_.Misbehave(FilesPath, Fault::StallBody);
  // The source is declared before the thread, which is therefore joined before the source goes.
  cancel::Source source;
  std::jthread user;
  const FileFaults watch([&](const FileOperation& operation) {
    // The first write shows that part of the body has arrived. The cancellation comes from a
    // thread of its own, and the joinable test keeps later writes from starting a second one.
    if (operation.Function == "WriteFile" && !user.joinable()) user = std::jthread([&] { source.Cancel(); });
    return false;
  });
  EXPECT_THAT(fetch(1000, source.Get().WithTimeout(std::chrono::seconds(5))), FailsAs(ErrCancelled));
  EXPECT_TRUE(user.joinable()) << "nothing arrived before the silence";
  expectNoTrace();
}

TEST_F(Download, TakesItsAddressOnlyFromACatalogThatTheServiceVerified) {
  server_.PublishModule({"fog"});
  server_.PublishModule({"rain"});
  server_.PublishModule({"snow"});
  InstallRequest fog = fetchOffer(server_, "fog");
  const InstallRequest rain = fetchOffer(server_, "rain");
  const InstallRequest snow = fetchOffer(server_, "snow");
  fog.Entry.URL = address_;
  server_.Withdraw("snow");

  Service restarted(paths_);
  // The offers above made catalog requests too, so only what is added from here on counts: one
  // request for three installs by a service that has just started.
  const size_t checks = server_.Requests(CatalogService::CatalogPath).size();
  EXPECT_THAT(restarted.Install({}, fog), Succeeds());
  EXPECT_THAT(restarted.Install({}, rain), Succeeds());
  EXPECT_THAT(restarted.Install({}, snow), FailsWith(StartsWith("the selected package is no longer in the signed")));
  EXPECT_THAT(server_.Requests(CatalogService::CatalogPath), SizeIs(checks + 1));
  // The address put into the fog request leads to a file that the server does have, so a fetch
  // from there would be counted here.
  EXPECT_THAT(server_.Requests("/files/file"), IsEmpty());
}

TEST_F(Download, ReplacesADamagedArchive) {
  server_.PublishModule({"fog"});
  const InstallRequest request = fetchOffer(server_, "fog");
  Must(install(request));
  WriteFile(Must(service_.LatestBackup("fog")).Record.ArchivePath, "damaged");
  EXPECT_THAT(install(request), Succeeds());
  // There is one request for each install: the damaged archive was not reused.
  EXPECT_THAT(server_.Requests(FilesPath), SizeIs(2));
}

// While this window downloads a package to read its INI, another one on the data folder downloads it too, puts it in
// place and unpacks it, with the archive open.
TEST_F(Download, UsesThePackageThatAnotherWindowPutInPlaceMeanwhile) {
  server_.PublishPatch({"fog", "1.0", {{"velqor/fog.qvp", moduleBytes("fog", "1.0")}, {"fog.ini", "thick=1"}}});
  const InstallRequest request = fetchOffer(server_, "fog");
  const std::string cached = path::Join(paths_.DownloadsDir, archiveFilename(request.Entry));
  const std::string copy = root_ / "other/fog.zip";
  Must(fetchFile(client_, {}, {request.Entry.URL, request.Entry.SHA256, request.Entry.Size}, copy, {}));

  // The stall starts only after the copy is complete, as that comes from the same server.
  server_.Misbehave(FilesPath, Fault::StallBody);
  std::jthread reader([&] {
    EXPECT_THAT(service_.ReadCatalogINI({}, request.Entry, request.CatalogSource, "fog.ini"), Gives("thick=1"));
  });
  // The copy was the first request, so the second is the reader's. Renaming before it arrives
  // could let the reader find the package in place and never download.
  server_.WaitForRequest(FilesPath, 2);
  Must(files::Rename(copy, cached));
  const zip::Archive unpacking = Must(openArchive(cached));
  server_.Behave();
  reader.join();

  EXPECT_TRUE(fsutil::HasHash(cached, request.Entry.SHA256));
  EXPECT_THAT(server_.Requests(FilesPath), SizeIs(2));
  EXPECT_THAT(leftovers(), IsEmpty());
}

TEST_F(Download, GoesByAnotherNameWhereAFolderStandsAtThePackagesName) {
  server_.PublishPatch({"fog", "1.0", {{"velqor/fog.qvp", moduleBytes("fog", "1.0")}, {"fog.ini", "thick=1"}}});
  const InstallRequest request = fetchOffer(server_, "fog");
  const std::string usual = path::Join(paths_.DownloadsDir, archiveFilename(request.Entry));
  WriteFile(path::Join(usual, "stray.txt"), "mine");

  EXPECT_THAT(install(request), Succeeds());
  EXPECT_THAT(service_.ReadCatalogINI({}, request.Entry, request.CatalogSource, "fog.ini"), Gives("thick=1"));
  EXPECT_THAT(server_.Requests(FilesPath), SizeIs(1)) << "the INI reader reuses the install's download";
  EXPECT_EQ(ReadTree(usual), (Tree{{"stray.txt", "mine"}}));
  EXPECT_THAT(leftovers(), IsEmpty());

  // With folders at both names, the player has to hear which one is in the way.
  Must(files::RemoveAll(Must(service_.LatestBackup("fog")).Record.ArchivePath));
  // The backup record still gives the archive's path once the archive is gone, so the test need
  // not know how the second name is formed.
  Must(files::MkdirAll(Must(service_.LatestBackup("fog")).Record.ArchivePath));
  EXPECT_THAT(install(request), FailsWith(fmt::format("{} is a folder, where the launcher keeps a downloaded package.\n"
                                                      "Remove the folder {}, then try again.",
                                                      usual, usual)));
}

}  // namespace
}  // namespace velqor::updater
