#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace velqor::support {

// One call to a Windows function that opens, inspects, lists, reads, writes, flushes, renames or removes.
struct FileOperation {
  int Number = 0;  // the first is 1
  std::string_view Function;
  std::string Path;       // the one that a rename leads to; for a flush, that of the open file
  std::string From = {};  // the one that a rename comes from
};

// How a file operation is refused: as by a failing drive, or as by a program that holds the file, such as the game.
enum class Refusal { DeviceError, SharingViolation };

// While this object lives, each file operation of the thread that made it is first shown to `fails`, and is refused
// when that says so. What `fails` itself does with files is left alone. Windows only; one at a time.
//
//   const FileFaults faults([](const FileOperation& operation) { return operation.Number >= 7; });
class FileFaults {
 public:
  explicit FileFaults(std::function<bool(const FileOperation&)> fails, Refusal refusal = Refusal::DeviceError);
  FileFaults(const FileFaults&) = delete;
  FileFaults& operator=(const FileFaults&) = delete;
  ~FileFaults();

  // How many operations there have been, failed ones included.
  int Count() const;
};

}  // namespace velqor::support
