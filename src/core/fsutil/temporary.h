#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "base/errors/result.h"
#include "platform/files/file.h"

namespace velqor::fsutil {

// A file or folder that is removed, with all that it holds, when this object goes.
class TempPath {
 public:
  // A new folder in `dir`, named `prefix` and a random number. `dir` is made if need be.
  static Result<TempPath> NewDir(std::string_view dir, std::string_view prefix);

  explicit TempPath(std::string path) : path_(std::move(path)) {}
  TempPath(TempPath&& other) noexcept : path_(other.Release()) {}
  ~TempPath();

  const std::string& Path() const { return path_; }

  // Leaves the path alone after all, and returns it.
  std::string Release() { return std::exchange(path_, {}); }

 private:
  std::string path_;
};

// The future content of a file, written beside it so that the file is never seen half-written. Unless it is published,
// it goes with this object.
class PendingFile {
 public:
  // Makes the target's folder, and in it a file named "." + the target's name + `infix` + a random number.
  static Result<PendingFile> Create(std::string_view target, std::string_view infix = ".tmp-");

  const std::string& Path() const { return temporary_.Path(); }
  Status Write(std::string_view bytes) { return file_.Write(bytes); }

  // Flushes the content to the disk and closes it. Publishing does that too, when it has not been done.
  Status Finish();

  // Moves the content to the target's name. PublishNew fails as io::ErrExist where Publish would replace a file.
  Status Publish();
  Status PublishNew();

 private:
  PendingFile(std::string_view target, files::File file)
      : target_(target), temporary_(file.Path()), file_(std::move(file)) {}

  std::string target_;
  TempPath temporary_;  // before file_, since an open file cannot be removed
  files::File file_;
  bool finished_ = false;
};

}  // namespace velqor::fsutil
