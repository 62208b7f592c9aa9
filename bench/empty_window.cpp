// empty_window.exe DLL...: the floor of the launcher's start. It loads those DLLs, shows a window of the launcher's
// size in one colour, and waits to be killed. It has no icon and no manifest, and reads no file.

#include <windows.h>

#include <cstdlib>

#include "ui/shell/frame_layout.h"
#include "ui/widgets/palette.h"

int main(int count, char** arguments) {
  for (int i = 1; i < count; ++i) {
    if (LoadLibraryA(arguments[i]) == nullptr) return EXIT_FAILURE;
  }

  constexpr auto Color = velqor::ui::widgets::ColorChrome;
  const WNDCLASSW type{.lpfnWndProc = DefWindowProcW,
                       .hbrBackground = CreateSolidBrush(RGB(Color.R, Color.G, Color.B)),
                       .lpszClassName = L"Empty"};
  RegisterClassW(&type);

  RECT frame{0, 0, velqor::ui::StartSize.Width, velqor::ui::StartSize.Height};
  AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  CreateWindowW(type.lpszClassName, L"Empty", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width,
                height, nullptr, nullptr, nullptr, nullptr);
  for (MSG message; GetMessageW(&message, nullptr, 0, 0) > 0;) DispatchMessageW(&message);
}
