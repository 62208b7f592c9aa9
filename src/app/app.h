#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/catalog_ini.h"
#include "app/snapshot.h"
#include "base/errors/result.h"
#include "core/config/paths.h"

namespace velqor::app {

inline constexpr std::string_view ProductName = "Velqor Launcher";

// A question to put to the user before a change is forced.
struct Confirmation {
  std::string Title;
  std::string Message;
  std::vector<std::string> Details;
  std::string ConfirmLabel;
};

struct Runtime;

// The owner of all the launcher's state. Its operations return at once and may be called from any thread. One that is
// refused returns the reason and changes nothing; slow work goes on as the one background task, whose progress and
// outcome show in later snapshots.
class App {
 public:
  // Fails only when the data folders cannot be made; other trouble shows in the first snapshot.
  static Result<std::unique_ptr<App>> Open(std::string_view launcherDir);
  ~App();

  // Cancels all background work and waits for it. Closing again, as the destructor does, does nothing.
  void Close();

  const std::string& LauncherDir() const;
  const config::Paths& Paths() const;

  // Empty when the log writes nowhere.
  std::string LogPath() const;

  app::Snapshot Snapshot() const;

  // Grows with every change that a snapshot would show.
  uint64_t Revision() const;

  // When the loaded catalog was fetched; the zero time without one.
  calendar::Time CheckCachedAt() const;

  // Sets the message line.
  void Notify(std::string message, MessageKind kind);
  // Says what came of what the player just asked for, unless that left a message of its own that has to stay, such as
  // where a save kept the file that it replaced.
  void Acknowledge(std::string message, MessageKind kind);

  void CancelTask();

  // Records the answers to the first-run questions; does nothing once they are answered.
  Status CompleteNetworkSetup(bool allowed, bool checkOnStartup);
  Status CheckUpdates();

  // Both take the release that the last check offered.
  Status SkipLauncherUpdate(const updater::LauncherRelease& release);
  Status InstallLauncherUpdate(const updater::LauncherRelease& release);

  // Scans the patch folder again, unless a task is changing it.
  void RefreshPatches();

  // Without `force`, a change that would break dependencies is not made, and the question to ask is returned.
  Result<std::optional<Confirmation>> TogglePatch(std::string_view id, bool enable, bool force);

  Status InstallPatch(std::string_view id);
  Status RollbackPatch(std::string_view id);

  // An empty name keeps the loader's present one.
  Status InstallLoaderAs(std::string_view dllName);
  Status InstallLoader() { return InstallLoaderAs(""); }

  // Reads an INI file out of the package of a patch, or of LoaderID. Paths are relative to the game folder.
  Result<PendingINI> LoadCatalogINI(std::string_view id, std::string_view path);

  // Fails with io::ErrNotExist when there is no such file, or no game.
  Result<std::string> ReadInstalledINI(std::string_view path) const;

  // An installed file is ErrInstalledINIExists unless `replace` is set, and ErrINIUnchanged when it already holds the
  // text, which is then not written. Returns the path of the copy that is kept of the file that was replaced; empty
  // when there was nothing to replace.
  Result<std::string> InstallCatalogINI(const CatalogINI& ini, bool replace);

  Status LaunchGame();

  // These show something in another program.
  Status OpenProfileFolder(const config::GameProfile& profile) const;
  Status OpenLogsFolder() const;
  Status OpenReadme(std::string_view markdown) const;
  Status OpenCatalogINI(const CatalogINI& ini) const;

  // Saves and applies a whole configuration, but for its skipped launcher version.
  Status SaveSettings(config::Config settings);

  // Each is SaveSettings with one change. A profile that is saved or created becomes the active one.
  Status SelectProfile(std::string_view id);
  Status SaveProfile(config::GameProfile profile);
  Result<config::GameProfile> CreateProfile(std::string_view name);
  Status DeleteProfile(std::string_view id);

 private:
  explicit App(std::unique_ptr<Runtime> runtime);

  std::unique_ptr<Runtime> runtime_;
};

}  // namespace velqor::app
