/*
 * Replaces two Windows functions in this program's imports so that a folder seems to lie on a FAT
 * drive. Each hook calls the real function first and then alters its answer, using the folder's
 * true identity to recognise it. MoveEntry raises a counter that the next query turns into a new
 * file number. Since the hooks are plain functions, they find their data through the static
 * Current.
 */
#include "support/fat_volume.h"

#include <windows.h>

#include <atomic>
#include <optional>

#include "platform/files/file.h"
#include "support/import_hook.h"
#include "support/matchers.h"

namespace velqor::support {

// The hooks answer on every thread, such as the App's task's, so what they read is set before they are in place.
struct FatVolume::Hooks {
  static BOOL WINAPI Volume(HANDLE file, LPWSTR name, DWORD nameSize, LPDWORD serial, LPDWORD longestName,
                            LPDWORD flags, LPWSTR fileSystem, DWORD fileSystemSize) {
    if (!Current->VolumeHook->Original()(file, name, nameSize, serial, longestName, flags, fileSystem,
                                         fileSystemSize)) {
      return FALSE;
    }
    constexpr std::wstring_view Fat = L"FAT32";
    // "FAT32" needs 6 characters with its terminator, so a buffer of 5 is refused and one of 6 is
    // filled.
    if (fileSystem && fileSystemSize <= Fat.size()) {
      SetLastError(ERROR_BAD_LENGTH);
      return FALSE;
    }
    if (fileSystem) {
      Fat.copy(fileSystem, Fat.size());
      fileSystem[Fat.size()] = L'\0';
    }
    if (flags) *flags &= ~DWORD{FILE_PERSISTENT_ACLS};
    return TRUE;
  }

  static BOOL WINAPI Information(HANDLE file, LPBY_HANDLE_FILE_INFORMATION info) {
    if (!Current->InformationHook->Original()(file, info)) return FALSE;
    const uint64_t index = uint64_t{info->nFileIndexHigh} << 32 | info->nFileIndexLow;
    // Just the folder itself is altered; other files, even on the same volume, keep their real
    // numbers and serial.
    if (info->dwVolumeSerialNumber == Current->Folder.Volume && index == Current->Folder.Index) {
      // Before any move the number is the real one. One move adds 2^40, which raises the high half
      // by 256 and leaves the low half alone.
      const uint64_t moved = index + Current->Moves * MoveStep;
      info->nFileIndexHigh = static_cast<DWORD>(moved >> 32);
      info->nFileIndexLow = static_cast<DWORD>(moved);
      info->dwVolumeSerialNumber = Current->Serial;
    }
    return TRUE;
  }

  // Far from the numbers that Wine gives.
  static constexpr uint64_t MoveStep = uint64_t{1} << 40;
  static inline Hooks* Current = nullptr;

  Hooks(files::Identity folder, uint32_t serial) : Folder(folder), Serial(serial) {
    Current = this;
    VolumeHook.emplace("GetVolumeInformationByHandleW", Volume);
    InformationHook.emplace("GetFileInformationByHandle", Information);
  }
  ~Hooks() {
    // The hooks go before Current is cleared, as a call through them would otherwise follow a null
    // pointer.
    InformationHook.reset();
    VolumeHook.reset();
    Current = nullptr;
  }

  const files::Identity Folder;  // as the drive gives it
  const uint32_t Serial;         // as the hooks give it
  // Atomic because a test may move the entry while another thread is inside the hook.
  std::atomic<uint64_t> Moves = 0;
  // Optional, so that the hooks are put in place in the constructor's body, after Current is set.
  std::optional<ImportHook<decltype(Volume)>> VolumeHook;
  std::optional<ImportHook<decltype(Information)>> InformationHook;
};

// Passes on the drive's own serial, which leaves the serial unchanged and alters only the file
// number.
FatVolume::FatVolume(std::string_view folder)
    : FatVolume(folder, Must(Must(files::File::Open(folder)).Stat()).ID.Volume) {}

FatVolume::FatVolume(std::string_view folder, uint32_t serial)
    : hooks_(std::make_unique<Hooks>(Must(Must(files::File::Open(folder)).Stat()).ID, serial)) {}

FatVolume::~FatVolume() = default;

void FatVolume::MoveEntry() const { ++hooks_->Moves; }

}  // namespace velqor::support
