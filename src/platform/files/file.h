#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/errors/result.h"
#include "base/io/io.h"
#include "platform/win/handle.h"

namespace velqor::files {

enum class Kind {
  Regular,
  Directory,
  Link,   // a symbolic link or a junction
  Other,  // a pipe or a device
};

// Tells files apart on one machine, whichever path led to them.
struct Identity {
  uint32_t Volume = 0;
  uint64_t Index = 0;

  bool operator==(const Identity&) const = default;
};

struct Info {
  Kind Type = Kind::Regular;
  int64_t Size = 0;
  bool ReadOnly = false;
  bool ReparsePoint = false;  // of any sort, also one that is no Link
  uint32_t Links = 0;         // how many names it has
  Identity ID;

  bool IsRegular() const { return Type == Kind::Regular; }
  bool IsDir() const { return Type == Kind::Directory; }
};

// Windows keeps the name of a file that was removed while another handle, such as a search indexer's, still had it
// open, and refuses every open of it until that handle goes. Such a failure tests as this and as io::ErrPermission.
inline constexpr NamedError ErrDeletePending{"the file is being removed"};

// An open file, folder or pipe. While a file is open for writing, others may read and write it, but not rename or
// remove it; one that is open for reading may also be renamed or removed. Errors name the operation and the path, and
// test as io::ErrNotExist, ErrExist, ErrPermission, ErrInUse or ErrDeletePending where that applies.
class File final : public io::Reader {
 public:
  // For reading.
  static Result<File> Open(std::string_view path);

  // For writing: an empty file in any case; one that did not exist before; the end of a file that is made if need be.
  static Result<File> Create(std::string_view path);
  static Result<File> CreateNew(std::string_view path);
  static Result<File> OpenAppend(std::string_view path);

  // A new file that nobody else may write, rename or remove while this handle is open, though they may read it.
  static Result<File> CreateLocked(std::string_view path);

  // An existing file for reading and writing, and for nobody else while this handle is open. Fails as io::ErrInUse
  // while another handle has it open.
  static Result<File> OpenLocked(std::string_view path);

  // The same, for a file that others may go on reading, as one that CreateLocked made. Fails as io::ErrInUse while
  // another handle may write it, or keeps this one from writing it.
  static Result<File> OpenBesideReaders(std::string_view path);

  // A file that only this handle has open, made if need be. It goes when the handle is closed, also by the death of the
  // process, so holding it is a lock that nobody can keep by accident. Fails as io::ErrInUse while it is held.
  static Result<File> Hold(std::string_view path);

  // A new file in `dir`, named `prefix` and a random number. Removing it is up to the caller.
  static Result<File> CreateTemp(std::string_view dir, std::string_view prefix);

  File(win::Handle handle, std::string path) : handle_(std::move(handle)), path_(std::move(path)) {}

  const std::string& Path() const { return path_; }
  void* NativeHandle() const { return handle_.get(); }

  Result<Info> Stat() const;

  // A pipe ends when its other end is closed.
  Result<size_t> Read(std::span<char> buffer) override;
  Status Seek(uint64_t offset);

  Status Write(std::string_view bytes);

  // Returns once what was written is on the disk.
  Status Flush();

  // The file goes when it is closed, which no other process can then see happen in between. Needs a file that was
  // opened locked.
  Status RemoveWhenClosed();

  // Only needed to learn of a failure, or to let go of the file early. Closing again does nothing.
  Status Close();

 private:
  win::Handle handle_;
  std::string path_;
};

// Opens a file for positioned reads.
Result<std::unique_ptr<io::Source>> OpenSource(std::string_view path);

}  // namespace velqor::files
