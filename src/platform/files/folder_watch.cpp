#include "platform/files/folder_watch.h"

#include <windows.h>

#include <cstddef>
#include <cstring>

#include "base/path/path.h"
#include "base/text/utf8.h"
#include "platform/files/files.h"
#include "platform/files/native.h"
#include "platform/files/volume.h"
#include "platform/win/win.h"

namespace velqor::files {
namespace {

constexpr DWORD WatchedChanges =
    FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_ATTRIBUTES |
    FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_CREATION | FILE_NOTIFY_CHANGE_SECURITY;
constexpr size_t RecordsSize = 64 * 1024;  // Windows keeps as much between two reads
constexpr size_t MaxKept = 4096;

std::optional<FolderChange::Kind> kindOf(DWORD action) {
  switch (action) {
    case FILE_ACTION_ADDED: return FolderChange::Added;
    case FILE_ACTION_REMOVED: return FolderChange::Removed;
    case FILE_ACTION_MODIFIED: return FolderChange::Modified;
    case FILE_ACTION_RENAMED_OLD_NAME: return FolderChange::RenamedFrom;
    case FILE_ACTION_RENAMED_NEW_NAME: return FolderChange::RenamedTo;
    default: return std::nullopt;
  }
}

win::Handle newEvent() { return win::Adopt(CreateEventW(nullptr, TRUE, FALSE, nullptr)); }

}  // namespace

Result<std::unique_ptr<FolderWatch>> FolderWatch::Start(std::string_view path) {
  if (!IsLocalDisk(std::string(path::VolumeName(path)) + "\\")) return Errorf("watch {}: not on a local disk", path);
  constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  File folder = TRY(native::Open(
      path, {FILE_LIST_DIRECTORY, ShareAll, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED},
      "watch"));
  const Identity identity = TRY(folder.Stat()).ID;
  auto watch = std::unique_ptr<FolderWatch>(new FolderWatch(std::move(folder), identity));
  if (!watch->heard_ || !watch->listening_ || !watch->stopping_) return win::LastPathError("watch", path);

  // What changes once this returns must be heard, so the first read has to be under way by then.
  watch->listener_ = std::thread([watch = watch.get()] { watch->listen(); });
  WaitForSingleObject(watch->listening_.get(), INFINITE);
  if (!watch->Listening()) return Errorf("watch {}: Windows does not tell of its changes", path);
  return watch;
}

FolderWatch::FolderWatch(File folder, Identity identity)
    : folder_(std::move(folder)),
      identity_(identity),
      heard_(newEvent()),
      listening_(newEvent()),
      stopping_(newEvent()) {}

FolderWatch::~FolderWatch() {
  if (!listener_.joinable()) return;
  SetEvent(stopping_.get());
  listener_.join();
}

bool FolderWatch::Listening() const {
  const std::lock_guard lock(mutex_);
  return !stopped_;
}

bool FolderWatch::StillThere() const {
  const auto info = Stat(folder_.Path());
  return info && info->IsDir() && info->ID == identity_;
}

uint64_t FolderWatch::Now() const {
  const std::lock_guard lock(mutex_);
  return first_ + changes_.size();
}

std::optional<Heard> FolderWatch::Since(uint64_t point) const {
  const std::lock_guard lock(mutex_);
  const uint64_t now = first_ + changes_.size();
  if (stopped_ || point < first_ || point > now) return std::nullopt;
  return Heard{{changes_.begin() + static_cast<ptrdiff_t>(point - first_), changes_.end()}, now};
}

void FolderWatch::listen() {
  hearUntilStopped();
  stop();
  // Windows keeps a folder that was removed until the last handle to it goes.
  Ignore(folder_.Close());
}

void FolderWatch::hearUntilStopped() {
  // The records are aligned on DWORD boundaries.
  std::vector<DWORD> records(RecordsSize / sizeof(DWORD));
  for (bool first = true;; first = false) {
    OVERLAPPED reading{};
    reading.hEvent = heard_.get();
    ResetEvent(reading.hEvent);
    const bool reads = ReadDirectoryChangesW(folder_.NativeHandle(), records.data(), RecordsSize, FALSE, WatchedChanges,
                                             nullptr, &reading, nullptr);
    if (!reads) stop();
    if (first) SetEvent(listening_.get());
    if (!reads) return;

    const HANDLE wakers[] = {heard_.get(), stopping_.get()};
    if (WaitForMultipleObjects(2, wakers, FALSE, INFINITE) != WAIT_OBJECT_0) {
      CancelIoEx(folder_.NativeHandle(), &reading);
      DWORD ignored = 0;
      GetOverlappedResult(folder_.NativeHandle(), &reading, &ignored, TRUE);
      return;
    }
    DWORD size = 0;
    if (GetOverlappedResult(folder_.NativeHandle(), &reading, &size, FALSE)) {
      // Nothing is told when there was more than Windows could keep.
      if (size == 0 || !hear({reinterpret_cast<const char*>(records.data()), size})) loseCount();
    } else if (GetLastError() == ERROR_NOTIFY_ENUM_DIR) {
      loseCount();
    } else {
      return;  // the folder has gone, say
    }
  }
}

// Wine packs the records, which Windows aligns, so they are copied out.
bool FolderWatch::hear(std::span<const char> records) {
  std::vector<FolderChange> heard;
  constexpr size_t HeaderSize = offsetof(FILE_NOTIFY_INFORMATION, FileName);
  for (size_t offset = 0; offset + HeaderSize <= records.size();) {
    FILE_NOTIFY_INFORMATION record;
    std::memcpy(&record, records.data() + offset, HeaderSize);
    const auto kind = kindOf(record.Action);
    if (!kind || record.FileNameLength > records.size() - offset - HeaderSize) return false;
    heard.push_back({*kind, text::FromUTF16LE({records.data() + offset + HeaderSize, record.FileNameLength})});
    if (record.NextEntryOffset == 0) break;
    offset += record.NextEntryOffset;
  }
  const std::lock_guard lock(mutex_);
  changes_.insert(changes_.end(), heard.begin(), heard.end());
  for (; changes_.size() > MaxKept; ++first_) changes_.pop_front();
  return true;
}

void FolderWatch::loseCount() {
  const std::lock_guard lock(mutex_);
  first_ += changes_.size() + 1;
  changes_.clear();
}

void FolderWatch::stop() {
  const std::lock_guard lock(mutex_);
  stopped_ = true;
}

}  // namespace velqor::files
