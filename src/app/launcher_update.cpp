/*
 * Checks for a newer launcher release, lets the player skip or install it, and passes an install
 * on to the self-update. CheckLauncher does its search before it takes write access to the state,
 * then replaces State.Launcher with the whole result. The player's choice comes back later as a
 * release, and validateOffer holds it against that stored result and the present settings before
 * anything is done with it. An install runs as a task whose conclusion sets RestartPending.
 */
#include "app/launcher_update.h"

#include <utility>

#include "app/app.h"
#include "app/settings.h"
#include "app/tasks.h"
#include "base/text/text.h"
#include "core/manifest/version.h"
#include "core/version/version.h"
#include "update/selfupdate/selfupdate.h"
#include "update/updatesig/keys.h"
#include "update/updatesig/launcher_image.h"

namespace velqor::app {
namespace {

LauncherUpdate findOffer(updater::Service& service, const cancel::Context& context,
                         const updater::CatalogSource& source, std::string_view executable) {
  // A launcher whose own file fails verification ends the check here, before the service is asked
  // for a release.
  if (const Status verified = updatesig::VerifyLauncherFile(executable); !verified) {
    return {.State = UpdateCheckState::Failed,
            .Error = "verify installed launcher signature: " + verified.error().Text()};
  }
  const auto found = service.FindLauncherUpdate(context, source.URL, source.Channel);
  // Tested before failure, so that a cancelled search ends as Idle with no error to log. A release
  // that was found is dropped too once the context is done.
  if (context.Done() || (!found && IsCancellation(found.error()))) return {.State = UpdateCheckState::Idle};
  if (!found) return {.State = UpdateCheckState::Failed, .Error = found.error().Text()};

  const auto& release = *found;
  // No release, or one for another platform or architecture, still counts as a successful check.
  // Its Release stays empty, and validateOffer refuses an empty version.
  const bool forUs =
      release && release->Platform == updatesig::WindowsPlatform && release->Architecture == updatesig::Architecture386;
  return {.State = UpdateCheckState::OK, .Release = forUs ? *release : updater::LauncherRelease{}};
}

// The whole release is compared, so an offer that a later check has replaced is refused. Channel
// and skipped version are tested again because the settings may have changed since the check.
Status validateOffer(const State& state, const updater::LauncherRelease& release) {
  if (!state.Config.NetworkEnabled) return ErrNetworkDisabled;
  const bool offered = ProductionLauncher() && state.Launcher.State == UpdateCheckState::OK &&
                       !release.Version.empty() && release == state.Launcher.Release;
  const bool wanted =
      release.Channel == state.Config.UpdateChannel && release.Version != state.Config.SkippedLauncherVersion;
  if (offered && wanted) return {};
  return Errorf("this launcher offer is no longer available; check for updates again");
}

Result<Conclusion> handOff(Runtime& runtime, const cancel::Context& context, const updater::LauncherRelease& release) {
  // A failure returns here, so the conclusion that sets RestartPending exists only after a
  // successful start.
  TRY(selfupdate::Start(context, &runtime.Updater, release, TaskProgress(runtime)));
  runtime.Log->Info("launcher {} handed off for restart", release.Version);
  return [](State& state) { state.RestartPending = true; };
}

}  // namespace

bool ProductionLauncher() {
  return manifest::ParseLauncherVersion(version::LauncherVersion()) && config::ProductionBuild() &&
         !text::IsBlank(updatesig::LauncherKeyID);
}

void CheckLauncher(Runtime& runtime, const cancel::Context& context, const updater::CatalogSource& source,
                   std::string_view executable) {
  LauncherUpdate offer = findOffer(runtime.Updater, context, source, executable);
  // Logged before the move below, which takes the error text away.
  if (offer.State == UpdateCheckState::Failed) runtime.Log->Warn("launcher update check: {}", offer.Error);
  const auto state = runtime.State.Write();
  state->Launcher = std::move(offer);
  state->Bump();
}

// The block ends the read access before ChangeSettings is called. The stored version is what makes
// validateOffer refuse this release from then on; skipping another version overwrites it.
Status App::SkipLauncherUpdate(const updater::LauncherRelease& release) {
  {
    const auto state = runtime_->State.Read();
    TRY(validateOffer(*state, release));
    if (state->Task.Active) return ErrTaskRunning;
  }
  return ChangeSettings(
      *runtime_,
      [&](config::Config& config) {
        config.SkippedLauncherVersion = release.Version;
        return Status{};
      },
      std::nullopt);
}

Status App::InstallLauncherUpdate(const updater::LauncherRelease& release) {
  Runtime& runtime = *runtime_;
  const std::lock_guard operation(runtime.Operation);
  // Write access is held from the validation until StartChange returns, so the offer cannot be
  // replaced in between. The task gets its own copy of the release, as the caller's reference may
  // be gone when it runs.
  const auto state = runtime.State.Write();
  TRY(validateOffer(*state, release));
  return StartChange(
      runtime, *state,
      {.Label = "Updating launcher",
       .Cancelled = "Launcher update cancelled.",
       .Failed = "Launcher update failed",
       .LogName = "launcher update"},
      [&runtime, release](const cancel::Context& context) { return handOff(runtime, context, release); });
}

}  // namespace velqor::app
