// The launcher's half of the update.

#include "base/path/path.h"
#include "platform/files/files.h"
#include "platform/os/os.h"
#include "update/selfupdate/builds.h"
#include "update/selfupdate/guards.h"
#include "update/selfupdate/handoff.h"
#include "update/selfupdate/selfupdate.h"
#include "update/selfupdate/staging.h"

namespace velqor::selfupdate {
namespace {

// Something that this update has made. It stays pinned, and is discarded in the end unless it is kept.
class Staged {
 public:
  explicit Staged(files::File file) : file_(std::move(file)) {}
  ~Staged() {
    if (!kept_) discard(file_);
  }

  const files::File& File() const { return file_; }
  const std::string& Path() const { return file_.Path(); }
  void Keep() { kept_ = true; }

 private:
  files::File file_;
  bool kept_ = false;
};

Status copyContent(files::File& source, files::File& copy) {
  TRY(source.Seek(0));
  TRY(io::Copy(source, [&](std::string_view piece) { return copy.Write(piece); }));
  return {};
}

Status copyExclusive(files::File& source, std::string_view destination) {
  files::File copy = TRY(files::File::CreateNew(destination));
  const Status copied = JoinFailures({copyContent(source, copy), copy.Flush(), copy.Close()});
  if (!copied) Ignore(files::Remove(destination));
  return copied;
}

Result<files::File> download(const cancel::Context& context, updater::Service& service,
                             const updater::LauncherRelease& release, const updater::ProgressFunc& progress,
                             std::string_view stage) {
  const std::string path = path::Join(stage, ReleaseName);
  TRY(service.DownloadLauncherUpdate(context, release, path, progress));
  return openPlain(path);
}

Result<files::File> makeRecoveryCopy(files::File& running, std::string_view stage) {
  const std::string path = path::Join(stage, RecoveryName);
  TRY(copyExclusive(running, path));
  return openPlain(path);
}

}  // namespace

Status Start(const cancel::Context& context, updater::Service* service, const updater::LauncherRelease& release,
             const updater::ProgressFunc& progress) {
  if (!service) return Error("launcher update service is unavailable");
  TRY(checkUpgrade(release));
  TRY(context.Check());

  const std::string executable = TRY(os::ExecutablePath());
  const security::SID user = TRY(updateUser(process::Process::Current()));
  const PinnedFolders folders = TRY(pinParent(executable));
  const security::Event gate = TRY(installGate(folders.front(), user, GateMode::Create));
  files::File running = TRY(openPlain(executable));
  const std::string approvedSHA256 = TRY(verifiedOld(running));

  // Each file is verified once it is pinned: from then on it cannot change.
  Staged stage(TRY(privateStage(folders.front().Path(), user)));
  Staged build(TRY(download(context, *service, release, progress, stage.Path())));
  TRY(updater::VerifyLauncherUpdate(build.Path(), release), "verify launcher download");
  Staged recovery(TRY(makeRecoveryCopy(running, stage.Path())));
  TRY(bindOld(recovery.File(), approvedSHA256));
  recovery.Keep();
  stage.Keep();

  TRY(handoff(context, recovery.Path(), {release, approvedSHA256}, [&] { return gate.Set(); }),
      "handoff not completed; original launcher unchanged, recovery copy: {}", recovery.Path());
  build.Keep();
  return {};
}

}  // namespace velqor::selfupdate
