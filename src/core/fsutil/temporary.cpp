/*
 * Makes temporary folders and files, and gives a finished file its final name. The TempPath inside
 * a PendingFile is released only after the rename has succeeded, so a failure before that ends
 * with the temporary removed.
 */
#include "core/fsutil/temporary.h"

#include "base/path/path.h"
#include "platform/files/files.h"

namespace velqor::fsutil {

Result<TempPath> TempPath::NewDir(std::string_view dir, std::string_view prefix) {
  TRY(files::MkdirAll(dir));
  return TempPath(TRY(files::MkdirTemp(dir, prefix)));
}

TempPath::~TempPath() {
  // An empty path marks an object that was released or moved from.
  if (!path_.empty()) Ignore(files::RemoveAll(path_));
}

Result<PendingFile> PendingFile::Create(std::string_view target, std::string_view infix) {
  const std::string dir = path::Dir(target);
  TRY(files::MkdirAll(dir));
  return PendingFile(target, TRY(files::File::CreateTemp(dir, fmt::format(".{}{}", path::Base(target), infix))));
}

Status PendingFile::Finish() {
  // CopyFile calls Finish itself and then Publish, which calls it again; the flag keeps the closed
  // file from being flushed twice.
  if (finished_) return {};
  TRY(file_.Flush());
  TRY(file_.Close());
  finished_ = true;
  return {};
}

Status PendingFile::Publish() {
  TRY(Finish());
  TRY(files::Rename(Path(), target_));
  temporary_.Release();
  return {};
}

Status PendingFile::PublishNew() {
  TRY(Finish());
  TRY(files::RenameNoReplace(Path(), target_, "publish"));
  temporary_.Release();
  return {};
}

}  // namespace velqor::fsutil
