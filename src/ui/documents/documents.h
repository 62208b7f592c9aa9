#pragma once

#include <string>
#include <vector>

#include "ui/core/context.h"

// The dialogs that show a long text. Each Show opens its own through Context::ShowDialog.
namespace velqor::ui::documents {

void ShowReadme(core::Context& context, std::string markdown);

// Whether this build carries third-party notices.
bool HasNotices();
void ShowNotices(core::Context& context);

// The paths are relative to the game folder. Without any, nothing opens.
void ShowINI(core::Context& context, std::string patchID, std::vector<std::string> paths);

}  // namespace velqor::ui::documents
