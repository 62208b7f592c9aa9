#pragma once

#include <forward_list>
#include <string_view>

#include "base/errors/result.h"
#include "platform/files/pinned.h"
#include "platform/process/process.h"
#include "platform/security/account.h"
#include "platform/security/event.h"

// The update replaces an executable in place, so it refuses every situation in which another account, another process
// or a redirected path could change what it replaces. Each guard fails closed.
namespace velqor::selfupdate {

// The user of a process, which must be an ordinary one: ErrElevatedProcess for an administrator or a service.
Result<security::SID> updateUser(const process::Process& process);

// Pins a real folder, or a writable file with a single name: never a link or any other reparse point.
Result<files::File> openAccess(std::string_view path, files::Kind kind, files::Access access);

inline Result<files::File> openPlain(std::string_view path) {
  return openAccess(path, files::Kind::Regular, files::Access::Read);
}
inline Result<files::File> openForRename(std::string_view path) {
  return openAccess(path, files::Kind::Regular, files::Access::Rename);
}

// The executable's folder first, then each one above it up to the drive's root; they close in that order too.
using PinnedFolders = std::forward_list<files::File>;

// Keeps every folder on the way to an executable from being moved or exchanged. It must lie on a local NTFS disk.
Result<PinnedFolders> pinParent(std::string_view executable);

enum class GateMode { Create, Open };

// The lock of the installation in `folder`. Only one update at a time can create it; the launcher sets it to commit.
Result<security::Event> installGate(const files::File& folder, const security::SID& user, GateMode mode);

}  // namespace velqor::selfupdate
