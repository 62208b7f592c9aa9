#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace velqor::support {

// Makes the drive of a folder look like a FAT one for as long as this object lives, for all code in this test program:
// Windows names every volume's file system "FAT32", and the folder's file number is made from where its entry stands,
// so that it changes whenever that entry moves, as FAT's does. Windows only; one at a time.
class FatVolume {
 public:
  explicit FatVolume(std::string_view folder);
  // The same, for a folder on a stick that took the letter of another drive: the folder's volume gives that serial.
  FatVolume(std::string_view folder, uint32_t serial);
  FatVolume(const FatVolume&) = delete;
  FatVolume& operator=(const FatVolume&) = delete;
  ~FatVolume();

  // As after the player renamed the folder to a longer name and back, or a defragmenter moved its entry: the folder
  // stands at its path as before, with another number.
  void MoveEntry() const;

 private:
  struct Hooks;
  std::unique_ptr<Hooks> hooks_;
};

}  // namespace velqor::support
