#include "core/patches/sidecar.h"
#include "platform/files/files.h"

namespace velqor::patches {
namespace {

constexpr int64_t MaxSidecarSize = io::MiB;

Result<Sidecar> read(std::string_view path) { return ParseSidecar(TRY(files::ReadAll(path))); }

}  // namespace

std::optional<SidecarFile> ReadSidecar(std::string_view modulePath,
                                       const std::function<bool(std::string_view path)>& mayExist) {
  for (const std::string& path : SidecarPaths(modulePath)) {
    if (mayExist && !mayExist(path)) continue;
    const auto info = files::Stat(path);
    if (info.Is(io::ErrNotExist)) continue;
    if (!info) return SidecarFile{path, info.error()};
    if (!info->IsDir() && info->Size <= MaxSidecarSize) return SidecarFile{path, read(path)};
  }
  return std::nullopt;
}

}  // namespace velqor::patches
