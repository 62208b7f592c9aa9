/*
 * Opens files through native::Open, whose OpenMode decides what this handle may do and what others
 * may do meanwhile, and wraps the handle in a File. The File's methods pass that handle to Win32
 * and turn a failure into an error with the operation and the path. Names for temporary files come
 * from WithFreeName, which tries random ones in turn. OpenSource moves a File into a FileSource,
 * which reads at given offsets instead of from a current position.
 */
#include "platform/files/file.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <optional>

#include "base/path/path.h"
#include "platform/files/native.h"
#include "platform/win/win.h"

// The status of the last native call under the Win32 error that it gave. MinGW declares it nowhere.
extern "C" __declspec(dllimport) LONG NTAPI RtlGetLastNtStatus();

namespace velqor::files {
namespace {

// Deletion is left out, which is what keeps others from renaming or removing a file that is being
// written.
constexpr DWORD ShareContent = FILE_SHARE_READ | FILE_SHARE_WRITE;
// DELETE is the right that RemoveWhenClosed needs on the handle.
constexpr DWORD ReadWriteDelete = GENERIC_READ | GENERIC_WRITE | DELETE;
constexpr LONG StatusDeletePending = static_cast<LONG>(0xC0000056);

// Only the status tells a name that waits to go from a file that this user may not open: both are "access denied".
Error openError(std::string_view operation, std::string_view path) {
  // Both codes are read first, before another call can replace them.
  const bool deletePending = GetLastError() == ERROR_ACCESS_DENIED && RtlGetLastNtStatus() == StatusDeletePending;
  const Error error = win::LastPathError(operation, path);
  return deletePending ? error.Marked(ErrDeletePending) : error;
}

Result<File> openForWriting(std::string_view path, DWORD access, DWORD disposition) {
  return native::Open(path, {access, ShareContent, disposition, FILE_ATTRIBUTE_NORMAL});
}

// It only has to make collisions rare: whoever uses it creates exclusively.
uint32_t randomSuffix() {
  static std::atomic<uint32_t> calls;
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  // The count tells apart two calls within one tick of the counter, and the process ID enters the
  // upper 16 bits.
  return (now.LowPart + ++calls * 0x9E3779B9u) ^ (GetCurrentProcessId() << 16);
}

class FileSource final : public io::Source {
 public:
  FileSource(File file, uint64_t size) : file_(std::move(file)), size_(size) {}

  uint64_t Size() const override { return size_; }

  Status ReadAt(uint64_t offset, std::span<char> buffer) const override {
    // `size_` dates from opening, so data appended since is out of reach. A range beyond it fails
    // here, without a read.
    if (!Contains(offset, buffer.size())) return io::ErrUnexpectedEnd;
    if (buffer.empty()) return {};

    // Carries the offset with the call, in two halves: 0x100000010 becomes Offset 0x10 and
    // OffsetHigh 1.
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD count = 0;
    if (!ReadFile(file_.NativeHandle(), buffer.data(), static_cast<DWORD>(buffer.size()), &count, &position)) {
      return win::LastPathError("read", file_.Path());
    }
    // The file has shrunk since it was opened and holds just part of the range.
    if (count != buffer.size()) return io::ErrUnexpectedEnd;
    return {};
  }

 private:
  File file_;
  uint64_t size_;
};

}  // namespace

namespace native {

Result<File> Open(std::string_view path, const OpenMode& mode, std::string_view operation) {
  const std::wstring wide = TRY(win::WidePath(path), "{} {}", operation, path);
  win::Handle handle =
      win::Adopt(CreateFileW(wide.c_str(), mode.Access, mode.Sharing, nullptr, mode.Disposition, mode.Flags, nullptr));
  if (!handle) return openError(operation, path);
  return File(std::move(handle), std::string(path));
}

// Other reparse points, such as the placeholders of cloud storage, behave as the files that they stand for.
Kind KindOf(uint32_t attributes, uint32_t reparseTag) {
  // Comes before the directory test, because a link to a folder has the directory attribute too.
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT && IsReparseTagNameSurrogate(reparseTag)) return Kind::Link;
  return attributes & FILE_ATTRIBUTE_DIRECTORY ? Kind::Directory : Kind::Regular;
}

// `create` must fail with io::ErrExist when the name is taken, for that is what leads to another
// name. Any other outcome is returned at once, and after 100 taken names so is io::ErrExist.
Status WithFreeName(std::string_view dir, std::string_view prefix,
                    const std::function<Status(const std::string&)>& create) {
  constexpr int MaxAttempts = 100;
  for (int attempt = 1;; ++attempt) {
    Status created = create(path::Join(dir, fmt::format("{}{}", prefix, randomSuffix())));
    if (!created.Is(io::ErrExist) || attempt == MaxAttempts) return created;
  }
}

}  // namespace native

// A reader never stands in the way of a rename or a removal: a scan that hashes a module must not block its toggle.
Result<File> File::Open(std::string_view path) {
  constexpr DWORD ShareAll = ShareContent | FILE_SHARE_DELETE;
  // FILE_FLAG_BACKUP_SEMANTICS lets this open folders as well, so callers that need a file have to
  // check with Stat.
  return native::Open(path, {GENERIC_READ, ShareAll, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS});
}

Result<File> File::Create(std::string_view path) { return openForWriting(path, GENERIC_WRITE, CREATE_ALWAYS); }

Result<File> File::CreateNew(std::string_view path) { return openForWriting(path, GENERIC_WRITE, CREATE_NEW); }

// Without FILE_WRITE_DATA among the rights, the system puts every write at the current end of the
// file, wherever Seek went.
Result<File> File::OpenAppend(std::string_view path) { return openForWriting(path, FILE_APPEND_DATA, OPEN_ALWAYS); }

// Sharing is checked both ways: a reader gets in only if it shares writing and deletion in turn,
// as File::Open does.
Result<File> File::CreateLocked(std::string_view path) {
  return native::Open(path, {ReadWriteDelete, FILE_SHARE_READ, CREATE_NEW, FILE_ATTRIBUTE_NORMAL});
}

Result<File> File::OpenLocked(std::string_view path) {
  return native::Open(path, {ReadWriteDelete, 0, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL});
}

// A reader that shares no deletion, or that writes, keeps this from opening.
Result<File> File::OpenBesideReaders(std::string_view path) {
  return native::Open(path, {ReadWriteDelete, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL});
}

Result<File> File::Hold(std::string_view path) {
  return native::Open(path, {ReadWriteDelete, 0, OPEN_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE});
}

Result<File> File::CreateTemp(std::string_view dir, std::string_view prefix) {
  std::optional<File> file;
  TRY(native::WithFreeName(dir, prefix, [&](const std::string& path) -> Status {
    file = TRY(CreateNew(path));
    return {};
  }));
  return std::move(*file);
}

Result<Info> File::Stat() const {
  if (const DWORD type = GetFileType(NativeHandle()); type == FILE_TYPE_PIPE || type == FILE_TYPE_CHAR) {
    return Info{.Type = Kind::Other, .ID = {}};
  }
  BY_HANDLE_FILE_INFORMATION status;
  if (!GetFileInformationByHandle(NativeHandle(), &status)) return win::LastPathError("stat", path_);

  // The tag stays zero for a file that is no reparse point, where KindOf does not look at it.
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (status.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT &&
      !GetFileInformationByHandleEx(NativeHandle(), FileAttributeTagInfo, &tag, sizeof tag)) {
    return win::LastPathError("stat", path_);
  }
  return Info{.Type = native::KindOf(status.dwFileAttributes, tag.ReparseTag),
              .Size = int64_t{status.nFileSizeHigh} << 32 | status.nFileSizeLow,
              .ReadOnly = (status.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0,
              .ReparsePoint = (status.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0,
              .Links = status.nNumberOfLinks,
              .ID = {status.dwVolumeSerialNumber, uint64_t{status.nFileIndexHigh} << 32 | status.nFileIndexLow}};
}

Result<size_t> File::Read(std::span<char> buffer) {
  DWORD count = 0;
  // A closed pipe counts as the end: the count is still 0 and is returned like that of a file read
  // to its end.
  if (!ReadFile(NativeHandle(), buffer.data(), static_cast<DWORD>(buffer.size()), &count, nullptr) &&
      GetLastError() != ERROR_BROKEN_PIPE) {
    return win::LastPathError("read", path_);
  }
  return count;
}

Status File::Seek(uint64_t offset) {
  const LARGE_INTEGER position{.QuadPart = static_cast<int64_t>(offset)};
  if (!SetFilePointerEx(NativeHandle(), position, nullptr, FILE_BEGIN)) return win::LastPathError("seek", path_);
  return {};
}

Status File::Write(std::string_view bytes) {
  // WriteFile may take fewer bytes than it was given, so the rest is offered again. An empty text
  // makes no call.
  for (DWORD count = 0; !bytes.empty(); bytes.remove_prefix(count)) {
    if (!WriteFile(NativeHandle(), bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr)) {
      return win::LastPathError("write", path_);
    }
  }
  return {};
}

Status File::Flush() {
  if (!FlushFileBuffers(NativeHandle())) return win::LastPathError("sync", path_);
  return {};
}

Status File::RemoveWhenClosed() {
  FILE_DISPOSITION_INFO disposition{.DeleteFile = TRUE};
  if (!SetFileInformationByHandle(NativeHandle(), FileDispositionInfo, &disposition, sizeof disposition)) {
    return win::LastPathError("remove", path_);
  }
  return {};
}

Status File::Close() {
  // release() empties `handle_` before the close, so neither the destructor nor a second Close
  // touches the handle again.
  if (handle_ && !CloseHandle(handle_.release())) return win::LastPathError("close", path_);
  return {};
}

Result<std::unique_ptr<io::Source>> OpenSource(std::string_view path) {
  File file = TRY(File::Open(path));
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.NativeHandle(), &size)) return win::LastPathError("stat", path);
  return std::make_unique<FileSource>(std::move(file), size.QuadPart);
}

}  // namespace velqor::files
