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
