/*
 * Refuses accounts, paths and volumes that the update cannot work with, and takes the pins and the
 * lock that it holds meanwhile. pinParent checks the path's text and its volume before it opens
 * anything, then pins the folders from the drive's root downwards through openAccess. The folder
 * that ends up at the front of its list is the executable's own, and installGate derives the
 * lock's name from the identity of the folder it is given.
 */
#include "update/selfupdate/guards.h"

#include "base/path/path.h"
#include "base/text/text.h"
#include "core/fsutil/paths.h"
#include "platform/files/volume.h"
#include "update/selfupdate/selfupdate.h"

namespace velqor::selfupdate {
namespace {

constexpr size_t RootLength = std::string_view("C:\\").size();

bool isPlain(const files::Info& info, files::Kind kind) {
  // A second hard link is another name through which the file can be changed. Folders are exempt
  // from that test and from the read-only one.
  return info.Type == kind && !info.ReparsePoint && (info.IsDir() || (info.Links == 1 && !info.ReadOnly));
}

bool isOrdinaryExecutablePath(std::string_view executable) {
  const std::string_view volume = path::VolumeName(executable);
  const bool onDrive = volume.size() == 2 && text::IsLowerASCII(text::LowerASCII(volume[0])) && volume[1] == ':';
  return onDrive && path::IsAbs(executable) && path::Clean(executable) == executable &&
         text::EqualFold(path::Ext(executable), ".exe");
}

Status checkVolume(std::string_view root) {
  if (!files::IsLocalDisk(root)) return Error("launcher update requires a local disk");
  const files::Volume volume = TRY(files::VolumeOf(root));
  if (!volume.PersistentACLs || !text::EqualFold(volume.FileSystem, "NTFS")) {
    return Error("launcher update requires a local NTFS installation");
  }
  return {};
}

// The root of a substituted drive is a folder somewhere else, whose parents would not be pinned.
Status checkPhysicalRoot(const files::File& root) {
  const auto real = files::FinalPath(root);
  if (!real || !text::EqualFold(*real, R"(\\?\)" + root.Path())) {
    return Error("launcher update requires a physical drive root (no drive aliases)");
  }
  return {};
}

}  // namespace

Result<security::SID> updateUser(const process::Process& process) {
  const security::Account account = TRY(security::AccountOf(process));
  if (account.Elevated || account.Service || account.Administrator) return ErrElevatedProcess;
  return account.User;
}

Result<files::File> openAccess(std::string_view path, files::Kind kind, files::Access access) {
  files::File file = TRY(files::OpenPinned(path, access));
  // The checks run on the open handle, so they describe the file that stays pinned.
  const auto info = file.Stat();
  if (!info || !isPlain(*info, kind)) return Errorf("not a plain launcher update path: {}", path);
  return file;
}

Result<PinnedFolders> pinParent(std::string_view executable) {
  if (!isOrdinaryExecutablePath(executable)) return Error("launcher update requires an ordinary local executable path");
  const std::string_view root = executable.substr(0, RootLength);
  const std::string_view rest = executable.substr(RootLength);
  TRY(fsutil::CleanRelativePath(rest));
  TRY(checkVolume(root));

  const std::string home = path::Dir(executable);
  PinnedFolders pinned;
  std::string folder(root);
  // For C:\Apps\Tool\tool.exe the parts are Apps, Tool and tool.exe, and the passes pin C:\,
  // C:\Apps and C:\Apps\Tool. The last part is joined after the last pin, so the executable itself
  // is not opened here. Going downwards, a parent is already held when its child is opened.
  for (const std::string_view part : text::Split(rest, '\\')) {
    const auto access = folder == home ? files::Access::AddFilesAndFolders : files::Access::Read;
    pinned.push_front(TRY(openAccess(folder, files::Kind::Directory, access)));
    if (folder == root) TRY(checkPhysicalRoot(pinned.front()));
    folder = path::Join(folder, part);
  }
  return pinned;
}

Result<security::Event> installGate(const files::File& folder, const security::SID& user, GateMode mode) {
  // Named after the folder's identity, so that every path to it leads to the same lock.
  const files::Identity id = TRY(folder.Stat()).ID;
  // Volume 0x1a2b with index 5 gives a name that ends in .00001a2b.0000000000000005.
  const std::string name = fmt::format(R"(Global\Zentrik.Update.{:08x}.{:016x})", id.Volume, id.Index);
  // Opening needs no descriptor, so `user` has no effect in this mode.
  if (mode == GateMode::Open) return security::Event::Open(name);

  const std::string sid = TRY(user.String());
  // Protected against inherited entries, with full access for the system account and this user.
  const auto descriptor = TRY(security::Descriptor::Parse(fmt::format("D:P(A;;GA;;;SY)(A;;GA;;;{})", sid)));
  return TRY(security::Event::CreateNew(name, descriptor), "cannot exclusively lock this launcher installation");
}

}  // namespace velqor::selfupdate
