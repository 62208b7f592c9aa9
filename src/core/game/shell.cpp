#include "core/game/shell.h"

#include "base/path/path.h"
#include "base/text/text.h"
#include "base/url/url.h"
#include "platform/os/os.h"
#include "platform/process/process.h"

// Windows' programs are started by their full paths. A search would begin in the launcher's folder, which can be a game
// folder that packages write to.
namespace velqor::game {
namespace {

Status openWithDefaultApplication(std::string_view target) {
  const std::string rundll = path::Join(TRY(os::SystemDir()), "rundll32.exe");
  TRY(process::Process::Start({.Path = rundll, .Arguments = {"url.dll,FileProtocolHandler", std::string(target)}}));
  return {};
}

}  // namespace

Status OpenFolder(std::string_view path) {
  const std::string explorer = path::Join(TRY(os::WindowsDir()), "explorer.exe");
  TRY(process::Process::Start({.Path = explorer, .Arguments = {std::string(path)}, .Separators = " \t,="}));
  return {};
}

Status OpenFile(std::string_view path) {
  if (text::IsBlank(path)) return Error("file path is empty");
  TRY(openWithDefaultApplication(path), "open file");
  return {};
}

Status OpenURL(std::string_view address) {
  const auto parsed = url::Parse(address);
  if (!parsed || parsed->Scheme != "https" || parsed->Host.empty()) return Error("invalid support URL");
  TRY(openWithDefaultApplication(address), "open URL");
  return {};
}

}  // namespace velqor::game
