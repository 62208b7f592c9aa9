#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/errors/result.h"
#include "platform/files/file.h"

namespace velqor::selfupdate {

// What `replace` leaves to its caller. The checks are given pinned files.
struct ReplaceSteps {
  std::function<Status(const files::File&)> CheckOld;
  std::function<Status(const files::File&)> CheckNew;

  // Runs once all files have passed, and while they are pinned: the last chance to back out.
  std::function<Status()> BeforeSwap;

  std::function<Status(std::string_view replaced, std::string_view replacement, std::string_view backup)> Swap;
  std::function<Status(const std::string& executable)> Restart;
};

// Puts the build that is staged in `stage` in the place of `executable`, and restarts it.
//
// A failure before the swap changes no file. After it, the old build is moved back only into an empty place, and only
// when it still equals the recovery copy; otherwise nothing is moved and it stays in the staging folder.
Status replace(const std::string& executable, std::string_view stage, const ReplaceSteps& steps);

}  // namespace velqor::selfupdate
