#pragma once

#include <functional>
#include <string>
#include <vector>

// What can be put to the user in a dialog. Give titles, messages and labels in English: they are translated when shown,
// the details are not. A callback runs after its dialog has closed, so it may open the next one.
namespace velqor::ui::core {

struct Confirm {
  std::string Title{};
  std::string Message{};
  std::vector<std::string> Details{};
  std::string ConfirmLabel{};  // empty for "Confirm"
  std::string CancelLabel{};   // empty for "Cancel"
  std::string ExtraLabel{};    // empty for no third button
  std::function<void()> OnConfirm{};
  std::function<void()> OnCancel{};  // also on Escape
  std::function<void()> OnExtra{};
};

struct Alert {
  std::string Title{};
  std::string Message{};
  std::vector<std::string> Details{};
  std::function<void()> OnClose{};  // on OK and on Escape
  bool IsError = true;              // false for a message that is shown in full only because it is long
};

}  // namespace velqor::ui::core
