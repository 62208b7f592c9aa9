#include "platform/locks/guarded.h"

#include <windows.h>

namespace velqor::locks {
namespace {

// A slim lock is one pointer, and a null one is unlocked.
SRWLOCK* slim(void*& native) { return reinterpret_cast<SRWLOCK*>(&native); }

}  // namespace

void RWLock::lock() { AcquireSRWLockExclusive(slim(native_)); }
void RWLock::unlock() { ReleaseSRWLockExclusive(slim(native_)); }
void RWLock::lock_shared() { AcquireSRWLockShared(slim(native_)); }
void RWLock::unlock_shared() { ReleaseSRWLockShared(slim(native_)); }

}  // namespace velqor::locks
