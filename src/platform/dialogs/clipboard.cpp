/*
 * Copies the text into a global block before it opens the clipboard, so a text that cannot be
 * converted or copied leaves the old content in place.
 */
#include "platform/dialogs/clipboard.h"

#include <windows.h>

#include <memory>

#include "platform/win/win.h"

namespace velqor::dialogs {
namespace {

struct GlobalFreer {
  void operator()(HGLOBAL block) const { GlobalFree(block); }
};
using GlobalBlock = std::unique_ptr<void, GlobalFreer>;

Result<GlobalBlock> globalCopy(const std::wstring& text) {
  // Counts the terminator: `abc` takes 4 * 2 = 8 bytes.
  const size_t size = (text.size() + 1) * sizeof(wchar_t);
  GlobalBlock block(GlobalAlloc(GMEM_MOVEABLE, size));
  if (!block) return Error("GlobalAlloc failed");
  void* memory = GlobalLock(block.get());
  if (memory == nullptr) return Error("GlobalLock failed");
  RtlMoveMemory(memory, text.c_str(), size);
  GlobalUnlock(block.get());
  return block;
}

}  // namespace

Status CopyTextToClipboard(std::string_view text) {
  GlobalBlock block = TRY(globalCopy(TRY(win::WidenChecked(text))));
  if (!OpenClipboard(nullptr)) return Error("OpenClipboard failed");
  EmptyClipboard();
  const bool taken = SetClipboardData(CF_UNICODETEXT, block.get()) != nullptr;
  CloseClipboard();
  // The system did not take the block, so `block` still frees it.
  if (!taken) return Error("SetClipboardData failed");
  block.release();  // it belongs to the system now
  return {};
}

}  // namespace velqor::dialogs
