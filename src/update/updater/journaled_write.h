#pragma once

#include <string>
#include <string_view>

#include "base/errors/result.h"
#include "platform/files/files.h"
#include "update/updater/journal.h"

// One file of the game folder written through the journal of a change, such as an INI file that the catalog offers. If
// the launcher stops halfway, the next start puts the file back as it was, and takes away the copy that was on its way.
namespace velqor::updater {

// Makes a file where there is none, with the folders that it needs. Fails with io::ErrExist when one has appeared.
Status CreateJournaled(Journal& journal, const std::string& target, std::string_view text);

// Replaces a file, and leaves its earlier bytes beside it in "<target>.bkp", whose path it gives. Windows replaces no
// file that is read-only, as those copied from a game's disc are, so one that was stays so.
Result<std::string> ReplaceJournaled(Journal& journal, const std::string& target, const files::Info& installed,
                                     std::string_view text);

}  // namespace velqor::updater
