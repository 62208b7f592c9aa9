#include "ui/branding/executable_avatar.h"

#include <string>
#include <vector>

#include "base/path/path.h"
#include "base/text/text.h"
#include "platform/files/files.h"
#include "ui/branding/artwork.h"
#include "ui/branding/icon_resource.h"

namespace velqor::ui::branding {
namespace {

std::vector<std::string_view> executableNames(std::string_view gameID) {
  if (gameID == "drosk") return {"drosk.exe"};
  return {"orvik.exe", "orvikx.exe"};
}

// The listing is for folders that tell upper and lower case apart.
Result<std::string> findFile(std::string_view folder, std::string_view name) {
  const std::string direct = path::Join(folder, name);
  if (const auto info = files::Stat(direct); info && !info->IsDir()) return direct;
  const auto entries = TRY(files::ReadDir(folder));
  for (const files::DirEntry& entry : entries) {
    if (!entry.IsDir() && text::EqualFold(entry.Name, name)) return path::Join(folder, entry.Name);
  }
  return io::ErrNotExist;
}

Result<engine::Image> readIcon(std::string_view folder, std::string_view name) {
  const std::string file = TRY(findFile(folder, name));
  const auto executable = TRY(files::OpenSource(file));
  return ExtractExecutableIcon(*executable);
}

}  // namespace

std::optional<engine::Image> ExecutableAvatar(std::string_view folder, std::string_view gameID, int size) {
  if (text::IsBlank(folder)) return std::nullopt;
  for (const std::string_view name : executableNames(gameID)) {
    if (const auto icon = readIcon(folder, name)) return Resize(*icon, size);
  }
  return std::nullopt;
}

}  // namespace velqor::ui::branding
