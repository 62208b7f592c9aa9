/*
 * Runs the system's folder browser and its open-file dialog, and turns their outcome into a path,
 * an empty string or an error. A title that does not convert to wide text fails the call, while
 * such a starting place is dropped. ChooseFolder sets up COM around browseForFolder; ChooseFile
 * has a WorkingFolderKeeper put the process's folder back.
 */
#include "platform/dialogs/choosers.h"

#include <windows.h>

#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>

#include "platform/win/win.h"

namespace velqor::dialogs {
namespace {

// Pairs of label and patterns, each ended by a NUL. An empty string ends the list, which the
// literal's own terminator provides.
constexpr wchar_t ImageFilters[] = L"Image files\0*.png;*.jpg;*.jpeg\0All files\0*.*\0";
constexpr size_t LongestPath = 32'768;

int CALLBACK selectInitialFolder(HWND browser, UINT message, LPARAM, LPARAM folder) {
  if (message == BFFM_INITIALIZED) SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, folder);
  return 0;
}

Result<std::string> browseForFolder(std::string_view title, std::string_view initial, UINT style) {
  const std::wstring wideTitle = TRY(win::WidenChecked(title));
  const std::wstring wideInitial = win::WidenChecked(initial).value_or(L"");
  wchar_t buffer[MAX_PATH] = {};
  BROWSEINFOW info{.pszDisplayName = buffer, .lpszTitle = wideTitle.c_str(), .ulFlags = BIF_RETURNONLYFSDIRS | style};
  if (!wideInitial.empty()) {
    info.lpfn = selectInitialFolder;
    info.lParam = reinterpret_cast<LPARAM>(wideInitial.c_str());
  }

  const PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
  if (chosen == nullptr) return "";
  const bool hasPath = SHGetPathFromIDListW(chosen, buffer);
  // The browser allocates the item list and leaves it to the caller to free, also when it has no
  // path.
  CoTaskMemFree(chosen);
  if (!hasPath) return Error("SHGetPathFromIDListW failed");
  return win::Narrow(buffer);
}

// The file dialog moves the process into each folder that it shows. Staying there would keep that folder from being
// renamed, and its drive from being ejected, until the launcher ends.
struct WorkingFolderKeeper {
  ~WorkingFolderKeeper() {
    if (Folder) SetCurrentDirectoryW(Folder->c_str());
  }

  Result<std::wstring> Folder = win::FullPath(L".");
};

std::wstring initialFolder(std::string_view current) {
  const std::wstring path = win::WidenChecked(current).value_or(L"");
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // A folder, or a path that does not exist, is used as it stands. For a file, the part before the
  // last separator counts: `D:\pics\a.png` gives `D:\pics`, `\a.png` gives `\`, and a bare `a.png`
  // gives the current folder.
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return path;
  const size_t separator = path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? L"." : path.substr(0, std::max<size_t>(separator, 1));
}

}  // namespace

Result<std::string> ChooseFolder(std::string_view title, std::string_view initial) {
  // The newer style of the browser needs a single-threaded apartment.
  const HRESULT apartment = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // This thread is already in a multithreaded apartment. The failed call needs no CoUninitialize,
  // unlike S_FALSE, which counts as success and goes on to it below.
  if (apartment == RPC_E_CHANGED_MODE) return browseForFolder(title, initial, 0);
  if (FAILED(apartment)) return win::SystemError(static_cast<uint32_t>(apartment)).Wrapped("initialize folder chooser");
  Result<std::string> folder = browseForFolder(title, initial, BIF_NEWDIALOGSTYLE);
  CoUninitialize();
  return folder;
}

Result<std::string> ChooseFile(std::string_view title, std::string_view current) {
  const std::wstring wideTitle = TRY(win::WidenChecked(title));
  const std::wstring folder = initialFolder(current);
  std::wstring file(LongestPath, L'\0');
  OPENFILENAMEW request{
      .lStructSize = sizeof(OPENFILENAMEW),
      .lpstrFilter = ImageFilters,
      .nFilterIndex = 1,
      .lpstrFile = file.data(),
      .nMaxFile = LongestPath,
      .lpstrInitialDir = folder.empty() ? nullptr : folder.c_str(),
      .lpstrTitle = wideTitle.c_str(),
      .Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST,
  };
  // Must exist before the dialog opens, since it notes the current folder when it is made.
  const WorkingFolderKeeper keeper;
  if (GetOpenFileNameW(&request)) return win::Narrow(file.c_str());
  // Zero means that the user cancelled.
  if (const DWORD code = CommDlgExtendedError(); code != 0) return Errorf("file chooser failed (0x{:x})", code);
  return "";
}

}  // namespace velqor::dialogs
