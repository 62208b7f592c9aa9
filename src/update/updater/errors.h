#pragma once

#include "base/cancel/context.h"
#include "base/errors/result.h"

namespace velqor::updater {

// An operation noticed between two steps that its context had ended. A request that is cut fails with the context's own
// error instead.
inline constexpr NamedError ErrCancelled{"operation cancelled"};

inline constexpr NamedError ErrLauncherTooOld{"update requires a newer launcher version"};
inline constexpr NamedError ErrLoaderTooOld{"Velqor loader does not meet the minimum version"};

// Marks the error of an install, loader install or rollback whose changes could not all be undone: the game folder may
// be in neither state, and the saved copies were kept. Such an error may test as ErrCancelled too.
inline constexpr NamedError ErrUndoFailed{"undo failed"};

// Marks the refusal of a rollback whose backup cannot be trusted to put back what the patch's last install replaced. It
// has changed nothing, and its text is a sentence for the player.
inline constexpr NamedError ErrBackupUnusable{"the backup cannot be used"};

// Marks the refusal of a package that would not be loaded by the game whose folder it is for. It has changed nothing,
// and its text is a sentence for the player.
inline constexpr NamedError ErrPackageForOtherGame{"the package is for the other game"};

inline Status checkCancelled(const cancel::Context& context) { return context.Done() ? ErrCancelled : Status{}; }

}  // namespace velqor::updater
