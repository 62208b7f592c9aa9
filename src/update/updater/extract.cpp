#include "update/updater/extract.h"

#include "base/path/path.h"
#include "base/text/text.h"
#include "core/fsutil/hash.h"
#include "core/fsutil/paths.h"
#include "platform/files/files.h"
#include "update/updater/errors.h"

namespace velqor::updater {
namespace {

Result<fsutil::Hashed> extractEntry(zip::Archive& archive, const zip::Entry& entry, std::string_view path) {
  TRY(files::MkdirAll(path::Dir(path)));
  const auto data = TRY(archive.OpenEntry(entry), "open archive entry {}", entry.Name);
  // Two entries can meet in one file: through the plan, or through names that only the file system takes for equal.
  files::File file = TRY(files::File::CreateNew(path));
  const auto write = [&](std::string_view piece) { return file.Write(piece); };
  fsutil::Hashed written = TRY(fsutil::HashStream(*data, write, MaxEntrySize + 1), "extract {}", entry.Name);
  // The file will be moved into the game folder, where it must not turn out empty after a power cut.
  TRY(file.Flush());
  TRY(file.Close());
  return written;
}

// An archive's headers may understate what it holds.
Status checkExtracted(const Target& target, const fsutil::Hashed& written, uint64_t writtenInAll) {
  if (written.Size > MaxEntrySize) return Errorf("archive entry {} exceeds the size limit", target.File->Name);
  if (writtenInAll > MaxArchiveSize) return Error("archive expands beyond the size limit");
  if (written.Size != target.File->Size) return Errorf("archive entry {} size mismatch", target.File->Name);
  if (!target.SHA256.empty() && !text::EqualFold(written.SHA256, target.SHA256)) {
    return Errorf("file {} failed SHA-256 verification", target.RelPath);
  }
  return {};
}

}  // namespace

Result<zip::Archive> openArchive(std::string_view path) { return zip::Archive::Open(TRY(files::OpenSource(path))); }

Result<std::vector<patches::FileRecord>> extractTargets(const cancel::Context& context, zip::Archive& archive,
                                                        std::span<const Target> targets, std::string_view stagingDir,
                                                        const ProgressFunc& progress) {
  int64_t total = 0;
  for (const Target& target : targets) total += static_cast<int64_t>(target.File->Size);

  std::vector<patches::FileRecord> records;
  int64_t done = 0;
  for (const Target& target : targets) {
    TRY(checkCancelled(context));
    const std::string path = TRY(fsutil::SafeJoin(stagingDir, target.RelPath));
    const fsutil::Hashed written = TRY(extractEntry(archive, *target.File, path));
    records.push_back({target.RelPath, written.SHA256, static_cast<int64_t>(written.Size)});
    done += records.back().Size;
    TRY(checkExtracted(target, written, static_cast<uint64_t>(done)));
    report(progress, Stage::Extract, done, total, "Extracting package");
  }
  return records;
}

}  // namespace velqor::updater
