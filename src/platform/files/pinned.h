#pragma once

#include <string>
#include <string_view>

#include "base/errors/result.h"
#include "platform/files/file.h"

// For callers that must be sure which file they act on.
namespace velqor::files {

// What a pinned handle may do besides reading.
enum class Access {
  Read,
  Rename,
  AddFiles,            // of a folder
  AddFilesAndFolders,  // of a folder
};

// Opens a file or a folder so that others can read it, but neither change, rename nor remove it. A folder that is
// opened for adding lets others add too. A link is opened itself, not followed. Errors begin with "lock".
Result<File> OpenPinned(std::string_view path, Access access);

// Gives a file that is pinned with Access::Rename a path that is absolute, clean and not taken.
Status RenamePinned(const File& file, std::string_view to);

// Puts `replacement` in the place of `replaced`, which moves to `backup`. It can fail with only the latter done.
Status Replace(std::string_view replaced, std::string_view replacement, std::string_view backup);

// Where an open file really lies, past links and drive aliases, in the form "\\?\C:\a".
Result<std::string> FinalPath(const File& file);

}  // namespace velqor::files
