#include "core/version/version.h"

#include "base/buildinfo/buildinfo.h"
#include "base/text/text.h"

namespace velqor::version {

std::string_view LauncherVersion() { return buildinfo::Version; }

std::string Label(std::string_view version) {
  const std::string trimmed(text::Trim(version));
  return !trimmed.empty() && text::IsDigit(trimmed.front()) ? "v" + trimmed : trimmed;
}

std::string UserAgent() { return std::string("Velqor-Launcher/").append(LauncherVersion()); }

}  // namespace velqor::version
