/*
 * Builds the packages and reads the folders that the updater's tests share. An offer turns a tree
 * of files into a file list and a zip archive, stores the archive in the downloads folder under
 * the name the service looks for, and returns the request to install it. fetchOffer goes through a
 * catalog server instead. The other helpers read and change the real game folder, index and
 * downloads folder, so they show what is on disk at the time of the call.
 */
#include "update/updater/sandbox.h"

#include "base/path/path.h"
#include "core/fsutil/hash.h"
#include "platform/files/files.h"
#include "platform/os/os.h"
#include "update/updater/package_download.h"

namespace velqor::updater {
namespace {

using namespace support;

std::vector<ZipEntry> asEntries(const Tree& files) {
  std::vector<ZipEntry> entries;
  for (const auto& [name, bytes] : files) entries.push_back({name, bytes});
  return entries;
}

std::vector<manifest::File> asFileList(const Tree& files) {
  std::vector<manifest::File> listed;
  for (const auto& [name, bytes] : files) listed.push_back({name, fsutil::HashBytes(bytes), std::ssize(bytes)});
  return listed;
}

template <class Entry>
void storeArchive(Entry& entry, const std::vector<ZipEntry>& entries, const config::Paths& paths) {
  const std::string archive = MakeZip(entries);
  entry.SHA256 = fsutil::HashBytes(archive);
  entry.Size = std::ssize(archive);
  // Of reads the entry, so the hash and the size have to be set before the file name is asked for.
  WriteFile(path::Join(paths.DownloadsDir, PackageDownload::Of(entry).Filename), archive);
}

}  // namespace

support::TempDir sandboxRoot() {
  // A child process gets its parent's folder this way and works on the same game and data.
  const std::string given = os::Getenv("VELQOR_SANDBOX_ROOT");
  return given.empty() ? support::TempDir() : support::TempDir::Adopt(given);
}

Sandbox::Sandbox() {
  Must(paths_.Ensure());
  // patchDir_ lies inside gameDir_, so this makes both.
  Must(files::MkdirAll(patchDir_));
}

InstallRequest Sandbox::offer(std::string_view id, std::string_view version, const Tree& files) const {
  InstallRequest request{.GameDir = gameDir_, .PatchDir = patchDir_};
  request.Entry.ID = id;
  request.Entry.Version = version;
  request.Entry.Files = asFileList(files);
  storeArchive(request.Entry, asEntries(files), paths_);
  return request;
}

InstallRequest Sandbox::offerUnlisted(std::string_view id, const std::vector<ZipEntry>& entries) const {
  // Starts from an offer without files, so the entry's list stays empty whatever the archive
  // holds. The hash and the size are then replaced by those of the real archive.
  InstallRequest request = offer(id, "1.0", {});
  storeArchive(request.Entry, entries, paths_);
  return request;
}

InstallRequest Sandbox::offerModule(const std::string& id, const std::string& version, Tree moreFiles) const {
  // Replaces a file of the same name in moreFiles.
  moreFiles["velqor/" + id + ".qvp"] = moduleBytes(id, version);
  return offer(id, version, moreFiles);
}

LoaderInstallRequest Sandbox::offerLoader(const std::string& version, Tree moreFiles) const {
  moreFiles["velqor.version"] = version;
  // For version 2.0, loaders/winmm.dll holds "winmm.dll 2.0", so a test can tell from the text
  // which DLL and which version it finds.
  for (const std::string name : {"version.dll", "winmm.dll"}) moreFiles["loaders/" + name] = name + " " + version;
  LoaderInstallRequest request{.GameDir = gameDir_};
  request.Entry.Version = version;
  request.Entry.Files = asFileList(moreFiles);
  storeArchive(request.Entry, asEntries(moreFiles), paths_);
  return request;
}

InstallRequest Sandbox::fetchOffer(CatalogService& server, std::string_view id) {
  const auto catalog = Must(service_.CheckSecure({}, server.CatalogURL(), "stable")).Manifest;
  // The id has to be in the catalog, as the result of Find is used unchecked. No archive is stored
  // here, so the install has to download it.
  return {.Manifest = catalog,
          .Entry = *catalog->Find(id),
          .GameDir = gameDir_,
          .PatchDir = patchDir_,
          .CatalogSource = {server.CatalogURL(), "stable"}};
}

std::string Sandbox::inGame(std::string_view relPath) const { return path::Join(gameDir_, relPath); }

void Sandbox::writeGame(const Tree& files) const {
  for (const auto& [name, bytes] : files) WriteFile(inGame(name), bytes);
}

void Sandbox::renameInGame(std::string_view from, std::string_view to) const {
  Must(files::Rename(inGame(from), inGame(to)));
}

std::optional<patches::Record> Sandbox::receipt(std::string_view id) const {
  return Must(patches::LoadIndex(paths_.InstalledIndexFile)).Get(id);
}

std::vector<std::string> Sandbox::leftovers() const {
  std::vector<std::string> names;
  for (const files::DirEntry& entry : Must(files::ReadDir(paths_.DownloadsDir))) {
    // Archives may stay after an operation. Anything else is a working file or folder that was not
    // cleaned up.
    if (!entry.Name.ends_with(".zip")) names.push_back(entry.Name);
  }
  return names;
}

}  // namespace velqor::updater
