#include <windows.h>
// It needs the declarations above.
#include <winternl.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

#include "base/io/io.h"
#include "platform/process/process.h"
#include "platform/win/win.h"

// The list is taken once a second, also by an idle launcher. So it is read with the one call that a Toolhelp snapshot
// is made from, which costs much less.
namespace velqor::process {
namespace {

Result<std::unique_ptr<char[]>> snapshot() {
  constexpr auto BufferTooSmall = static_cast<NTSTATUS>(0xC0000004);
  constexpr ULONG RoomToGrow = 64 * io::KiB;
  static std::atomic<ULONG> lastSize;
  for (;;) {
    const ULONG size = lastSize + RoomToGrow;
    auto records = std::make_unique_for_overwrite<char[]>(size);
    ULONG needed = 0;
    const NTSTATUS status = NtQuerySystemInformation(SystemProcessInformation, records.get(), size, &needed);
    lastSize = status == BufferTooSmall ? std::max(needed, size) : needed;
    if (status == BufferTooSmall) continue;
    TRY(win::CheckNative(status));
    return records;
  }
}

Entry entryOf(const SYSTEM_PROCESS_INFORMATION& record) {
  return {.ID = HandleToULong(record.UniqueProcessId),
          .ParentID = HandleToULong(record.InheritedFromUniqueProcessId),
          .ExeName = win::Narrow({record.ImageName.Buffer, record.ImageName.Length / sizeof(wchar_t)})};
}

}  // namespace

Result<std::vector<Entry>> List() {
  const auto records = TRY(snapshot());
  std::vector<Entry> entries;
  for (const char* next = records.get();;) {
    SYSTEM_PROCESS_INFORMATION record;
    std::memcpy(&record, next, sizeof record);  // the records need not be aligned
    entries.push_back(entryOf(record));
    if (record.NextEntryOffset == 0) return entries;
    next += record.NextEntryOffset;
  }
}

}  // namespace velqor::process
