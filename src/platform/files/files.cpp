/*
 * Works on files by path: status, listing, creating, renaming, removing and resolving. Status
 * questions go through openForStatus, which asks for no access to the content, while renames and
 * removals, which others' open handles can block, go through patiently. Both listings are sorted
 * by name in byte order. A native error has to be taken right after the failing call, before
 * another call replaces it, and several steps here are ordered for that.
 */
#include "platform/files/files.h"

#include <windows.h>

#include <algorithm>
#include <memory>

#include "base/errors/defer.h"
#include "base/path/path.h"
#include "base/text/text.h"
#include "platform/files/native.h"
#include "platform/win/win.h"

namespace velqor::files {
namespace {

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Opens without any right to the content, which works whoever else has the file open.
Result<File> openForStatus(std::string_view path, DWORD flags = 0) {
  // Backup semantics allow a folder to be opened. Links are followed unless `flags` adds
  // FILE_FLAG_OPEN_REPARSE_POINT, as Lstat and Stamp do.
  return native::Open(path, {0, ShareAll, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags}, "stat");
}

bool isDirectory(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && attributes & FILE_ATTRIBUTE_DIRECTORY;
}

Status makeDir(std::string_view path) {
  const std::wstring wide = TRY(win::WidePath(path));
  if (!CreateDirectoryW(wide.c_str(), nullptr)) return win::LastPathError("mkdir", path);
  return {};
}

// Virus scanners, the search indexer and our own scans hold files open for a moment, just after these were written or
// renamed. So a change that meets an open file is tried again, for about a third of a second.
bool patiently(const std::function<BOOL()>& change, bool replaces = false) {
  constexpr DWORD FirstPause = 10;
  constexpr DWORD LastPause = 160;
  // Six tries with pauses of 10, 20, 40, 80 and 160 ms between them, 310 ms in all. On false, the
  // last error is still that of the failed change, and the callers read it.
  for (DWORD pause = FirstPause; !change(); pause *= 2) {
    // Of an open file that is to be replaced, Windows only says that access is denied.
    const DWORD code = GetLastError();
    const bool inUse = code == ERROR_SHARING_VIOLATION || (replaces && code == ERROR_ACCESS_DENIED);
    if (!inUse || pause > LastPause) return false;
    Sleep(pause);
  }
  return true;
}

Status move(std::string_view from, std::string_view to, DWORD flags, std::string_view operation) {
  const std::wstring wideFrom = TRY(win::WidePath(from));
  const std::wstring wideTo = TRY(win::WidePath(to));
  const auto rename = [&] { return MoveFileExW(wideFrom.c_str(), wideTo.c_str(), flags); };
  // Without the replace flag, "access denied" fails at once, since nothing was to be replaced.
  if (patiently(rename, flags & MOVEFILE_REPLACE_EXISTING)) return {};
  const Error cause = win::LastError();
  return Errorf("{} {} {}: {}", operation, from, to, cause);
}

}  // namespace

Result<Info> Stat(std::string_view path) { return TRY(openForStatus(path)).Stat(); }

Result<Info> Lstat(std::string_view path) { return TRY(openForStatus(path, FILE_FLAG_OPEN_REPARSE_POINT)).Stat(); }

Result<std::string> ReadAll(std::string_view path) {
  File file = TRY(File::Open(path));
  const Info info = TRY(file.Stat());
  if (info.IsDir()) return Errorf("read {}: is a directory", path);
  if (std::cmp_greater(info.Size, io::MaxInMemory)) return Errorf("read {}: {}", path, io::ErrTooLarge);
  // The limit is passed on to the reading as well, because the file may have grown since, and a
  // pipe reports a size of 0.
  return io::ReadAll(file, io::MaxInMemory);
}

Result<std::vector<DirEntry>> ReadDir(std::string_view path) {
  const std::wstring pattern = TRY(win::WidePath(path::Join(path, "*")));
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    // Taken before Stat, whose own native calls would replace the last error.
    const Error error = win::LastPathError("open", path);
    // Windows says "not found" of an empty drive, and of a file in the folder's place, too.
    const auto info = Stat(path);
    if (info && !info->IsDir()) return Errorf("open {}: not a directory", path);
    if (!info || !error.Is(io::ErrNotExist)) return error;
    // The folder exists, yet not even "." matched: this is the empty drive.
    return {};
  }
  const Defer close([&] { FindClose(search); });

  std::vector<DirEntry> entries;
  do {
    std::string name = win::Narrow(found.cFileName);
    if (name == "." || name == "..") continue;
    entries.push_back({std::move(name), native::KindOf(found.dwFileAttributes, found.dwReserved0),
                       int64_t{found.nFileSizeHigh} << 32 | found.nFileSizeLow});
  } while (FindNextFileW(search, &found));
  // FindNextFileW gives false at the end as well as on a failure; only the last error tells which.
  if (GetLastError() != ERROR_NO_MORE_FILES) return win::LastPathError("read", path);

  std::ranges::sort(entries, {}, &DirEntry::Name);
  return entries;
}

Result<std::vector<StampedEntry>> ReadDirStamps(std::string_view path) {
  const File dir = TRY(native::Open(path, {FILE_LIST_DIRECTORY, ShareAll, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS}));
  if (!TRY(dir.Stat()).IsDir()) return Errorf("open {}: not a directory", path);

  std::vector<StampedEntry> entries;
  constexpr size_t BufferSize = 64 * 1024;
  const auto buffer = std::make_unique_for_overwrite<uint64_t[]>(BufferSize / sizeof(uint64_t));  // aligned as needed
  while (GetFileInformationByHandleEx(dir.NativeHandle(), FileIdBothDirectoryInfo, buffer.get(), BufferSize)) {
    const auto* info = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(buffer.get());
    for (;; info = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(reinterpret_cast<const char*>(info) +
                                                                  info->NextEntryOffset)) {
      // The length is in bytes and the name has no terminator: 10 bytes are 5 characters.
      std::string name = win::Narrow({info->FileName, info->FileNameLength / sizeof(WCHAR)});
      if (name != "." && name != "..") {
        // For a reparse point, the extended attributes' size is its tag.
        entries.push_back({.Name = std::move(name),
                           .Type = native::KindOf(info->FileAttributes, info->EaSize),
                           .Size = info->EndOfFile.QuadPart,
                           .Written = info->LastWriteTime.QuadPart,
                           .Changed = info->ChangeTime.QuadPart,
                           .Number = static_cast<uint64_t>(info->FileId.QuadPart)});
      }
      if (info->NextEntryOffset == 0) break;
    }
  }
  if (GetLastError() != ERROR_NO_MORE_FILES) return win::LastPathError("read", path);

  std::ranges::sort(entries, {}, &StampedEntry::Name);
  return entries;
}

// Fills the same fields as ReadDirStamps, for one path. A link is stamped itself, not its target,
// and the times need a query of their own because Info has none.
Result<StampedEntry> Stamp(std::string_view path) {
  const File file = TRY(openForStatus(path, FILE_FLAG_OPEN_REPARSE_POINT));
  const Info info = TRY(file.Stat());
  FILE_BASIC_INFO times;
  if (!GetFileInformationByHandleEx(file.NativeHandle(), FileBasicInfo, &times, sizeof times)) {
    return win::LastPathError("stat", path);
  }
  return StampedEntry{.Name = std::string(path::Base(path)),
                      .Type = info.Type,
                      .Size = info.Size,
                      .Written = times.LastWriteTime.QuadPart,
                      .Changed = times.ChangeTime.QuadPart,
                      .Number = info.ID.Index};
}

// Climbs to the first folder that exists, so that a deep path from outside cannot exhaust the stack.
Result<std::vector<std::string>> MissingFolders(std::string_view path) {
  std::vector<std::string> missing;
  // With `a` present and `a/b/c` asked for, this collects `a/b/c`, then `a/b`. The reversal puts
  // parents first, the order in which MkdirAll has to create them.
  for (std::string dir = path::Clean(path); !isDirectory(TRY(win::WidePath(dir))); dir = path::Dir(dir)) {
    missing.push_back(dir);
    // A root is its own parent, so a drive that does not exist would otherwise keep the loop going
    // forever.
    if (path::Dir(dir) == dir) break;
  }
  std::ranges::reverse(missing);
  return missing;
}

Status MkdirAll(std::string_view path) {
  for (const std::string& dir : TRY(MissingFolders(path))) {
    const Status made = makeDir(dir);
    // A folder that someone else made in the meantime is as good as ours. A file in its place is
    // an error, passed on as text alone.
    if (!made && !isDirectory(TRY(win::WidePath(dir)))) return Error(made.error().Text());
  }
  return {};
}

Result<std::string> MkdirTemp(std::string_view dir, std::string_view prefix) {
  std::string made;
  TRY(native::WithFreeName(dir, prefix, [&](const std::string& path) { return makeDir(made = path); }));
  return made;
}

// Replaces an existing file. As MOVEFILE_COPY_ALLOWED is not given, a file does not move to
// another volume.
Status Rename(std::string_view from, std::string_view to) {
  return move(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH, "rename");
}

Status RenameNoReplace(std::string_view from, std::string_view to, std::string_view operation) {
  return move(from, to, MOVEFILE_WRITE_THROUGH, operation);
}

Status Remove(std::string_view path) {
  const std::wstring wide = TRY(win::WidePath(path));
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return win::LastPathError("remove", path);

  const bool readOnly = attributes & FILE_ATTRIBUTE_READONLY;
  // Windows refuses to delete a read-only file, so the attribute goes first and comes back if the
  // removal fails.
  if (readOnly) SetFileAttributesW(wide.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  // A link to a folder has this attribute too; RemoveDirectoryW removes the link and leaves its
  // target alone.
  const bool folder = attributes & FILE_ATTRIBUTE_DIRECTORY;
  if (patiently([&] { return folder ? RemoveDirectoryW(wide.c_str()) : DeleteFileW(wide.c_str()); })) return {};
  // Taken before the attributes are restored, which could replace the last error.
  const Error error = win::LastPathError("remove", path);
  if (readOnly) SetFileAttributesW(wide.c_str(), attributes);
  return error;
}

Status RemoveAll(std::string_view path) {
  // Lstat, so that a root that is a link goes itself and its target stays.
  const auto root = Lstat(path);
  if (root.Is(io::ErrNotExist)) return {};

  // Every folder is listed before what it holds, so removing from the back empties it first.
  std::vector<DirEntry> doomed{{std::string(path), TRY(root).Type}};
  // The list grows while it is walked, hence the index: push_back may move the elements. If `a`
  // holds `b` and `d`, and `b` holds `c`, the list is a, a/b, a/d, a/b/c, and removal runs from
  // a/b/c back to a.
  for (size_t i = 0; i < doomed.size(); ++i) {
    if (!doomed[i].IsDir()) continue;
    for (const DirEntry& entry : ReadDir(doomed[i].Name).value_or(std::vector<DirEntry>())) {
      doomed.push_back({path::Join(doomed[i].Name, entry.Name), entry.Type});
    }
  }
  Status status;
  for (; !doomed.empty(); doomed.pop_back()) {
    const Status removed = Remove(doomed.back().Name);
    // Keeps the first failure and goes on with the rest. What has already gone is no failure.
    if (status && !removed.Is(io::ErrNotExist)) status = removed;
  }
  return status;
}

Status SetReadOnly(std::string_view path, bool readOnly) {
  const std::wstring wide = TRY(win::WidePath(path));
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  const DWORD wanted = readOnly ? attributes | FILE_ATTRIBUTE_READONLY : attributes & ~FILE_ATTRIBUTE_READONLY;
  if (attributes == INVALID_FILE_ATTRIBUTES || (wanted != attributes && !SetFileAttributesW(wide.c_str(), wanted))) {
    return win::LastPathError("chmod", path);
  }
  return {};
}

Result<std::string> Abs(std::string_view path) {
  const std::wstring wide = TRY(win::WidenChecked(path.empty() ? "." : path));
  return path::Clean(win::Narrow(TRY(win::FullPath(wide))));
}

// The handle is open on what the links lead to, so its final path is the target's, and the target
// has to exist.
Result<std::string> ResolveLinks(std::string_view path) {
  const File file = TRY(openForStatus(path));
  const std::string final = win::Narrow(TRY(win::QueryText(
      [&](wchar_t* buffer, DWORD size) { return GetFinalPathNameByHandleW(file.NativeHandle(), buffer, size, 0); })));
  constexpr std::string_view ExtendedShare = R"(\\?\UNC\)";
  // Checked first, because the shorter prefix matches here too: `\\?\UNC\host\share` becomes
  // `\\host\share`, and `\\?\D:\data` becomes `D:\data`.
  if (final.starts_with(ExtendedShare)) return R"(\\)" + final.substr(ExtendedShare.size());
  return std::string(text::TrimPrefix(final, R"(\\?\)"));
}

}  // namespace velqor::files
