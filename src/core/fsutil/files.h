#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "base/errors/result.h"
#include "platform/files/file.h"

// Whole-file operations. Those that write make the target's folder first, and leave the target either as it was or
// complete.
namespace velqor::fsutil {

// AtomicCreateFile fails as io::ErrExist where AtomicWriteFile would replace a file. The bytes are written beside the
// file under a name with `temporaryInfix` (see PendingFile).
Status AtomicWriteFile(std::string_view path, std::string_view bytes, std::string_view temporaryInfix = ".tmp-");
Status AtomicCreateFile(std::string_view path, std::string_view bytes, std::string_view temporaryInfix = ".tmp-");

// The destination comes first, and is replaced. A copy of a read-only file is read-only; a move may cross drives. A
// copy is written beside the destination under a name with `temporaryInfix` (see PendingFile), and flushed before it
// takes the destination's name.
Status CopyFile(std::string_view destination, std::string_view source, std::string_view temporaryInfix = ".tmp-");
Status MoveFile(std::string_view destination, std::string_view source, std::string_view temporaryInfix = ".tmp-");

// Copies a file that has just been opened, and shows each piece to `see` on the way.
Status CopyFile(std::string_view destination, files::File& source, const std::function<void(std::string_view)>& see,
                std::string_view temporaryInfix = ".tmp-");

// Links are followed, and any failure answers false.
bool IsDir(std::string_view path);
bool Exists(std::string_view path);

// The path of the file of that name in `dir`, whatever its letter case. Folders do not count.
std::optional<std::string> FindFile(std::string_view dir, std::string_view name);

// Makes each folder with its parents; empty paths are skipped.
Status EnsureDirs(std::initializer_list<std::string_view> dirs);

// 16 random hexadecimal digits, or "op" when the system has no randomness to give.
std::string NewOperationID();

}  // namespace velqor::fsutil
