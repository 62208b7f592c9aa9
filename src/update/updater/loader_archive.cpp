#include "update/updater/loader_archive.h"

#include <map>

#include "base/path/path.h"
#include "base/text/text.h"
#include "core/fsutil/hash.h"
#include "core/fsutil/paths.h"
#include "core/game/games.h"

namespace velqor::updater {
namespace {

constexpr std::string_view VersionFiles[] = {"velqor.version", "dravqor.version"};

// The files of a package, by their cleaned paths in lower case.
using Contents = std::map<std::string, Target, std::less<>>;

Result<std::string> hashEntry(zip::Archive& archive, const zip::Entry& entry) {
  const auto data = TRY(archive.OpenEntry(entry));
  const fsutil::Hashed hashed = TRY(fsutil::HashStream(*data, {}, entry.Size + 1));
  if (hashed.Size != entry.Size) return Error("ZIP size mismatch");
  return hashed.SHA256;
}

Result<Contents> verifyContents(zip::Archive& archive, std::span<const manifest::File> files) {
  const auto entries = TRY(collectArchiveEntries(archive.Entries()));
  std::map<std::string, const manifest::File*> listed;
  for (const manifest::File& file : files) listed[text::Lower(TRY(fsutil::CleanRelativePath(file.Path)))] = &file;
  if (entries.size() != listed.size()) return ErrLoaderListMismatch;

  Contents contents;
  for (const auto& [entry, name] : entries) {
    const std::string key = text::Lower(name);
    const manifest::File* file = listed[key];
    if (!file || std::cmp_not_equal(file->Size, entry->Size) || file->SHA256.empty()) return ErrLoaderListMismatch;
    const std::string hash = TRY(hashEntry(archive, *entry), "read loader file {}", name);
    if (!text::EqualFold(hash, file->SHA256)) return Errorf("loader file {} failed SHA-256 verification", name);
    contents[key] = {entry, key, hash};
  }
  return contents;
}

}  // namespace

Result<std::vector<Target>> validateLoaderArchive(zip::Archive& archive, const manifest::LoaderUpdate& release,
                                                  std::string_view dllName) {
  const Contents contents = TRY(verifyContents(archive, release.Files));
  if (!game::SupportedLoaderDLL(dllName)) return Errorf("unsupported loader DLL {}", text::Quote(dllName));

  const std::string key = "loaders/" + text::Lower(path::Base(dllName));
  const auto dll = contents.find(key);
  if (dll == contents.end()) return Errorf("loader archive does not contain {}", key);
  std::vector<Target> targets{{dll->second.File, std::string(path::Base(dllName)), dll->second.SHA256}};

  for (const std::string_view name : VersionFiles) {
    if (const auto versionFile = contents.find(name); versionFile != contents.end()) {
      targets.push_back(versionFile->second);
      break;
    }
  }
  return targets;
}

}  // namespace velqor::updater
