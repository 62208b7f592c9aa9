/*
 * Shows the box if both texts convert to wide ones, and otherwise returns without a sign, as there
 * is no status to report.
 */
#include "platform/dialogs/message_box.h"

#include <windows.h>

#include "platform/win/win.h"

namespace velqor::dialogs {

void ShowError(std::string_view title, std::string_view message) {
  const auto wideTitle = win::WidenChecked(title);
  const auto wideMessage = win::WidenChecked(message);
  if (wideTitle && wideMessage) MessageBoxW(nullptr, wideMessage->c_str(), wideTitle->c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace velqor::dialogs
