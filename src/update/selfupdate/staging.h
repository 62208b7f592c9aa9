#pragma once

#include <string_view>

#include "base/errors/result.h"
#include "platform/files/file.h"
#include "platform/security/descriptor.h"

// The staging folder lies beside the executable, and only the user and the system can enter it. It stays after the
// update, with the recovery copy in it.
namespace velqor::selfupdate {

inline constexpr std::string_view ReleaseName = "release.exe";    // the new build
inline constexpr std::string_view RecoveryName = "previous.exe";  // a copy of the old build, which is also the helper
inline constexpr std::string_view BackupName = "restore.tmp";     // the old build itself, once it is displaced

// Makes a new staging folder in `dir`.
Result<files::File> privateStage(std::string_view dir, const security::SID& user);

// Pins an existing staging folder, which must still be as private as it was made.
Result<files::File> openStage(std::string_view path, const security::SID& user);

// Whether privateStage could have chosen that name.
bool isStageName(std::string_view name);

// Accepts nothing but the very descriptor that privateStage gives a folder.
Status checkStageDescriptor(const security::Descriptor& descriptor, const security::SID& user);

// Closes a staged file or an empty staging folder and removes it, unless its path has come to name something else.
void discard(files::File& file);

}  // namespace velqor::selfupdate
