#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/files/file.h"

namespace velqor::files {

// What happened to an entry of a folder, as Windows tells it.
struct FolderChange {
  enum Kind { Added, Removed, Modified, RenamedFrom, RenamedTo };

  Kind What = Modified;
  std::string Name;

  bool operator==(const FolderChange&) const = default;
};

// What a watch heard of after a point, and the point after that.
struct Heard {
  std::vector<FolderChange> Changes;
  uint64_t Next = 0;
};

// Hears of every change to the entries of one folder, though not to what its subfolders hold, as Windows tells of them
// while they are made. So asking what has changed costs the same for any number of entries. It holds the folder open,
// but lets others rename or remove it; Wine, though, removes it only once the watch has ended. Safe on any thread.
class FolderWatch {
 public:
  // Only on a local disk: a network drive may leave changes untold.
  static Result<std::unique_ptr<FolderWatch>> Start(std::string_view path);

  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;
  ~FolderWatch();

  // Whether it still hears: it stops when Windows fails it, such as when the folder is removed.
  bool Listening() const;

  // Whether its path still leads to the folder that it hears of, and not to one that took its place.
  bool StillThere() const;

  // A point from which Since can tell.
  uint64_t Now() const;

  // In the order in which they were made. None when it cannot tell all that happened after the point: once it has
  // stopped, when Windows lost count of the changes, or when there were more than it keeps.
  std::optional<Heard> Since(uint64_t point) const;

 private:
  FolderWatch(File folder, Identity identity);

  void listen();
  void hearUntilStopped();
  bool hear(std::span<const char> records);
  void loseCount();
  void stop();

  File folder_;
  const Identity identity_;
  win::Handle heard_;      // the event of the read that is under way
  win::Handle listening_;  // set once the first read is under way, or has failed
  win::Handle stopping_;

  mutable std::mutex mutex_;
  std::deque<FolderChange> changes_;
  uint64_t first_ = 0;  // the point of the first change kept; a change that cannot be told skips one
  bool stopped_ = false;

  std::thread listener_;  // the reads are its own, since Windows cancels those of a thread that ends
};

}  // namespace velqor::files
