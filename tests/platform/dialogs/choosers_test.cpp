#include "platform/dialogs/choosers.h"

#include <windows.h>

#include <commdlg.h>
#include <shlobj.h>

#include "platform/files/files.h"
#include "support/import_hook.h"
#include "support/matchers.h"
#include "support/temp_dir.h"

namespace velqor::dialogs {
namespace {

using namespace support;

UINT browserFlags = 0;

PIDLIST_ABSOLUTE WINAPI acceptInitialFolder(BROWSEINFOW* info) {
  browserFlags = info->ulFlags;
  return info->lpfn ? ILCreateFromPathW(reinterpret_cast<const wchar_t*>(info->lParam)) : nullptr;
}

BOOL WINAPI acceptInitialDir(OPENFILENAMEW* request) {
  if (request->lpstrInitialDir) SetCurrentDirectoryW(request->lpstrInitialDir);  // as the real dialog does
  return request->lpstrInitialDir && wcscpy(request->lpstrFile, request->lpstrInitialDir);
}

DWORD WINAPI reportSmallBuffer() { return FNERR_BUFFERTOOSMALL; }

TEST(ChooseFolder, WorksInEitherApartmentAndLeavesItAsItWas) {
  const TempDir dir;
  const ImportHook hook("SHBrowseForFolderW", acceptInitialFolder);
  EXPECT_THAT(ChooseFolder("Pick", dir.Path()), Gives(dir.Path()));
  EXPECT_EQ(browserFlags, UINT{BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE});

  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
  EXPECT_THAT(ChooseFolder("Pick", ""), Gives(""));
  EXPECT_EQ(browserFlags, UINT{BIF_RETURNONLYFSDIRS});
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
  CoUninitialize();
  CoUninitialize();
}

TEST(ChooseFile, StartsWhereTheCurrentValueLiesAndKeepsTheWorkingFolder) {
  const TempDir dir;
  const std::string working = Must(files::Abs("."));
  const ImportHook hook("GetOpenFileNameW", acceptInitialDir);
  EXPECT_THAT(ChooseFile("Pick", dir.Write("cover.png", "")), Gives(dir.Path()));
  EXPECT_THAT(ChooseFile("Pick", dir.Path()), Gives(dir.Path()));
  EXPECT_THAT(ChooseFile("Pick", dir / "gone.png"), Gives(dir / "gone.png"));
  EXPECT_THAT(files::Abs("."), Gives(working));
}

TEST(ChooseFile, TellsACancelFromAFailure) {
  const ImportHook hook("GetOpenFileNameW", acceptInitialDir);
  EXPECT_THAT(ChooseFile("Pick", ""), Gives(""));
  const ImportHook failure("CommDlgExtendedError", reportSmallBuffer);
  EXPECT_THAT(ChooseFile("Pick", ""), FailsWith("file chooser failed (0x3003)"));
}

}  // namespace
}  // namespace velqor::dialogs
