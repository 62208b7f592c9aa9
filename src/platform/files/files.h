#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file.h"

// Files and folders by path. Paths are UTF-8 and may be longer than 260 characters; errors are as for File.
// Renaming and removing wait a moment for a file that someone has open.
namespace velqor::files {

// The status of what a path names: Stat follows links, Lstat does not.
Result<Info> Stat(std::string_view path);
Result<Info> Lstat(std::string_view path);

// A whole file of at most io::MaxInMemory bytes.
Result<std::string> ReadAll(std::string_view path);

struct DirEntry {
  std::string Name;
  Kind Type = Kind::Regular;  // links are not followed
  int64_t Size = 0;

  bool IsDir() const { return Type == Kind::Directory; }
};

// A folder's entries in ascending byte order of their names.
Result<std::vector<DirEntry>> ReadDir(std::string_view path);

// An entry as it stands now, so that a later look can tell whether anyone has changed it. Times count 100 ns since
// 1601, as Windows keeps them.
struct StampedEntry {
  std::string Name;
  Kind Type = Kind::Regular;  // links are not followed
  int64_t Size = 0;
  int64_t Written = 0;  // the content; a copy keeps its source's
  int64_t Changed = 0;  // the content, the name or the attributes; a copy does not keep its source's
  uint64_t Number = 0;  // on its volume: a file that replaced another has a new one; 0 where there is none

  auto operator<=>(const StampedEntry&) const = default;
};

// What one read of a folder tells of its entries, at about the cost of ReadDir, in the same order.
Result<std::vector<StampedEntry>> ReadDirStamps(std::string_view path);

// The same of one entry, as its folder's listing tells it.
Result<StampedEntry> Stamp(std::string_view path);

// Makes a folder and its missing parents.
Status MkdirAll(std::string_view path);

// The folders that MkdirAll would make, the outermost first.
Result<std::vector<std::string>> MissingFolders(std::string_view path);

// Makes a new folder in `dir`, named `prefix` and a random number, and returns its path.
Result<std::string> MkdirTemp(std::string_view dir, std::string_view prefix);

// Renames durably within one volume, replacing a file at `to`.
Status Rename(std::string_view from, std::string_view to);

// Renames durably, and fails with io::ErrExist when `to` is taken. The error's text begins with `operation`.
Status RenameNoReplace(std::string_view from, std::string_view to, std::string_view operation = "rename");

// Removes a file (a read-only one too), a link or an empty folder.
Status Remove(std::string_view path);

// Removes a path with all that is below it, without following links. A missing path is no error.
Status RemoveAll(std::string_view path);

Status SetReadOnly(std::string_view path, bool readOnly);

// The path made absolute against the current folder, and cleaned.
Result<std::string> Abs(std::string_view path);

// The absolute path of an existing file with all links resolved.
Result<std::string> ResolveLinks(std::string_view path);

}  // namespace velqor::files
