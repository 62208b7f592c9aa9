/*
 * Writes, copies, moves and looks up files by path. New content goes through a PendingFile: it is
 * written to a temporary file first, and only Publish or PublishNew gives it the target's name, so
 * a return through TRY before that drops the temporary and leaves the target as it was. MoveFile
 * falls back on CopyFile, and the CopyFile that takes a path opens it and calls the one that takes
 * an open file.
 */
#include "core/fsutil/files.h"

#include "base/encoding/encoding.h"
#include "base/path/path.h"
#include "base/text/text.h"
#include "core/fsutil/hash.h"
#include "core/fsutil/temporary.h"
#include "platform/crypto/secrets.h"
#include "platform/files/files.h"

namespace velqor::fsutil {

Result<std::string> HashFile(std::string_view path) {
  auto file = TRY(files::File::Open(path));
  const Hashed hashed = TRY(HashStream(file));
  return hashed.SHA256;
}

bool HasHash(std::string_view path, std::string_view sha256) {
  const auto hash = HashFile(path);
  return hash && text::EqualFold(*hash, sha256);
}

Status AtomicWriteFile(std::string_view path, std::string_view bytes, std::string_view temporaryInfix) {
  auto pending = TRY(PendingFile::Create(path, temporaryInfix));
  TRY(pending.Write(bytes));
  return pending.Publish();
}

Status AtomicCreateFile(std::string_view path, std::string_view bytes, std::string_view temporaryInfix) {
  auto pending = TRY(PendingFile::Create(path, temporaryInfix));
  TRY(pending.Write(bytes));
  return pending.PublishNew();
}

Status CopyFile(std::string_view destination, std::string_view source, std::string_view temporaryInfix) {
  auto original = TRY(files::File::Open(source));
  return CopyFile(destination, original, [](std::string_view) {}, temporaryInfix);
}

Status CopyFile(std::string_view destination, files::File& source, const std::function<void(std::string_view)>& see,
                std::string_view temporaryInfix) {
  const files::Info info = TRY(source.Stat());
  // Checked before Create, so that a refused source leaves no new folder or temporary at the
  // destination.
  if (!info.IsRegular()) return Errorf("copy {}: source is not a regular file", text::Quote(source.Path()));

  auto copy = TRY(PendingFile::Create(destination, temporaryInfix));
  TRY(io::Copy(source, [&](std::string_view piece) {
    // `see` gets a piece before it is written, so it may have been shown bytes of a copy that
    // fails later.
    see(piece);
    return copy.Write(piece);
  }));
  TRY(copy.Finish());
  // The attribute is set while the copy still has its temporary name, so that the destination is
  // read-only from the moment it appears.
  if (info.ReadOnly) TRY(files::SetReadOnly(copy.Path(), true));
  return copy.Publish();
}

Status MoveFile(std::string_view destination, std::string_view source, std::string_view temporaryInfix) {
  // Any failed rename, not just one across drives, leads to the copy. The source is removed only
  // after the copy is published; if that removal fails, both files exist and the error is
  // returned.
  if (files::Rename(source, destination)) return {};
  TRY(CopyFile(destination, source, temporaryInfix));
  return files::Remove(source);
}

bool IsDir(std::string_view path) {
  const auto info = files::Stat(path);
  return info && info->IsDir();
}

bool Exists(std::string_view path) { return files::Stat(path).has_value(); }

std::optional<std::string> FindFile(std::string_view dir, std::string_view name) {
  std::string direct = path::Join(dir, name);
  // This path carries the spelling of `name`, even where the disk has another; the search below
  // gives the spelling on the disk.
  if (const auto info = files::Stat(direct); info && !info->IsDir()) return direct;

  // A folder can be set to tell letter cases apart.
  const auto entries = files::ReadDir(dir);
  if (!entries) return std::nullopt;
  for (const files::DirEntry& entry : *entries) {
    if (!entry.IsDir() && text::EqualFold(entry.Name, name)) return path::Join(dir, entry.Name);
  }
  return std::nullopt;
}

Status EnsureDirs(std::initializer_list<std::string_view> dirs) {
  // The first failure ends the loop, and folders made before it stay.
  for (const std::string_view dir : dirs) {
    if (!dir.empty()) TRY(files::MkdirAll(dir));
  }
  return {};
}

std::string NewOperationID() {
  const auto bytes = crypto::RandomBytes(8);
  // The 8 bytes give the 16 digits. "op" is the same each time, so an id is not certain to be
  // unique.
  return bytes ? encoding::EncodeHex(*bytes) : "op";
}

}  // namespace velqor::fsutil
