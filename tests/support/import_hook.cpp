#include "support/import_hook.h"

#include <windows.h>

#include <stdexcept>
#include <string>

namespace velqor::support {
namespace {

template <class T>
T* inImage(ULONG_PTR address) {
  return reinterpret_cast<T*>(reinterpret_cast<char*>(GetModuleHandleW(nullptr)) + address);
}

void* replaceSlot(void** slot, void* replacement) {
  DWORD protection = 0;
  VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
  void* original = InterlockedExchangePointer(slot, replacement);
  VirtualProtect(slot, sizeof *slot, protection, &protection);
  return original;
}

}  // namespace

void* ReplaceImport(std::string_view name, void* replacement) {
  const auto* headers = inImage<IMAGE_NT_HEADERS>(inImage<IMAGE_DOS_HEADER>(0)->e_lfanew);
  const DWORD imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
  for (const auto* library = inImage<IMAGE_IMPORT_DESCRIPTOR>(imports); library->Name; ++library) {
    const auto* names = inImage<IMAGE_THUNK_DATA>(library->OriginalFirstThunk);
    for (size_t i = 0; names[i].u1.AddressOfData; ++i) {
      if (IMAGE_SNAP_BY_ORDINAL(names[i].u1.Ordinal)) continue;
      const auto* imported = inImage<IMAGE_IMPORT_BY_NAME>(names[i].u1.AddressOfData);
      if (name == reinterpret_cast<const char*>(imported->Name)) {
        return replaceSlot(inImage<void*>(library->FirstThunk) + i, replacement);
      }
    }
  }
  throw std::logic_error("this program does not import " + std::string(name));
}

}  // namespace velqor::support
