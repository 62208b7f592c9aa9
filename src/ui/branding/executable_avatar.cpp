#include "ui/branding/executable_avatar.h"

#include <vector>

#include "base/text/text.h"
#include "core/fsutil/files.h"
#include "platform/files/file.h"
#include "ui/branding/artwork.h"
#include "ui/branding/icon_resource.h"

namespace velqor::ui::branding {
namespace {

std::vector<std::string_view> executableNames(std::string_view gameID) {
  if (gameID == "drosk") return {"drosk.exe"};
  return {"orvik.exe", "orvikx.exe"};
}

Result<engine::Image> readIcon(std::string_view file) {
  const auto executable = TRY(files::OpenSource(file));
  return ExtractExecutableIcon(*executable);
}

}  // namespace

std::optional<engine::Image> ExecutableAvatar(std::string_view folder, std::string_view gameID, int size) {
  if (text::IsBlank(folder)) return std::nullopt;
  for (const std::string_view name : executableNames(gameID)) {
    const auto file = fsutil::FindFile(folder, name);
    if (!file) continue;
    if (const auto icon = readIcon(*file)) return Resize(*icon, size);
  }
  return std::nullopt;
}

}  // namespace velqor::ui::branding
