#include "ui/screens/patches/wording.h"

#include <vector>

#include "base/text/text.h"
#include "ui/widgets/palette.h"

namespace velqor::ui::screens {
namespace {

using namespace widgets;

std::string_view requirementOf(const app::Dependency& dependency) {
  if (dependency.Required) return dependency.After ? "required, load after" : "required";
  return dependency.After ? "optional, load after" : "optional";
}

std::string boundsOf(const app::Dependency& dependency) {
  std::vector<std::string> bounds;
  if (!dependency.MinVersion.empty()) bounds.push_back(">=" + dependency.MinVersion);
  if (!dependency.MaxVersion.empty()) bounds.push_back("<" + dependency.MaxVersion);
  return text::Join(bounds, ", ");
}

}  // namespace

StatusStyle StyleOf(app::PatchStatus status) {
  using enum app::PatchStatus;
  switch (status) {
    case UpToDate: return {"Up to date", ColorSuccess, ColorSuccessDim};
    case NotInstalled: return {"Not installed", ColorInfo, ColorInfoDim};
    case UpdateAvailable: return {"Update available", ColorWarning, ColorWarningDim};
    case NotInCatalog:
      return {"No catalog entry", ColorTextSecondary, ColorSurface,
              "The update catalog has no package with this ID, so the launcher cannot compare versions. The installed "
              "patch is still usable."};
    case UnknownVersion:
      return {"Unknown version", ColorWarning, ColorWarningDim,
              "The installed version could not be determined reliably. Reinstalling from the catalog will restore "
              "version metadata."};
    case UpdateUnavailable:
      return {"No update data", ColorTextSecondary, ColorSurface,
              "Update status is unavailable because no update catalog is configured or checked. Use Settings and Check "
              "for Updates to enable update tracking."};
    case CutShort:
      return {"Change cut short", ColorDanger, ColorDangerDim,
              "A change to the files of this patch was cut short, and they have not been put back yet. The warning "
              "above the status bar says what keeps them, and what to do."};
  }
  return {"Unknown status", ColorTextSecondary, ColorSurface};
}

DependencyStyle StyleOf(app::DependencyState state) {
  using enum app::DependencyState;
  switch (state) {
    case Enabled: return {"enabled", ColorSuccess};
    case Missing: return {"not installed", ColorDanger};
    case Unknown: return {"version unknown", ColorWarning};
    case Disabled: return {"disabled", ColorWarning};
    case Incompatible: return {"incompatible version", ColorDanger};
  }
  return {"unknown state", ColorTextMuted};
}

std::string_view ActionLabel(app::PatchAction action) {
  switch (action) {
    case app::PatchAction::Install: return "Install";
    case app::PatchAction::Update: return "Update";
    case app::PatchAction::Reinstall: return "Reinstall";
    default: return "";
  }
}

std::string_view TabLabel(PatchFilter filter) {
  switch (filter) {
    case FilterInstalled: return "Installed";
    case FilterUpdates: return "Updates";
    case FilterAvailable: return "Available";
    default: return "All";
  }
}

std::string_view EmptyListMessage(const app::Snapshot& snapshot, PatchFilter filter, std::string_view filterText) {
  if (!text::IsBlank(filterText)) return "No patches match this filter.";
  switch (filter) {
    case FilterInstalled: return "No installed patches match this filter.";
    case FilterUpdates: return "No patch updates are available.";
    case FilterAvailable:
      return snapshot.CatalogCount == 0 ? "No catalog is loaded. Check for updates to see available patches."
                                        : "No available patches match this filter.";
    default:
      return snapshot.Game.Found ? "No patches found in the Velqor folder."
                                 : "Game not found - open Game Profiles to choose the game folder";
  }
}

std::string_view MissingDescription(const app::PatchView& row) {
  if (!row.Installed) return "This package is available in the catalog but is not installed.";
  if (row.Known) return "No description is available in the embedded QVManifest or the update catalog.";
  return "This patch has no readable QVManifest or local metadata. It is still shown so it can be enabled or disabled.";
}

std::string VersionLabel(const core::Context& context, const app::PatchView& row) {
  const bool offered = !row.AvailableVersion.empty();
  if (row.Status == app::PatchStatus::CutShort) return "";  // its files may be of either version
  if (!row.Installed) return offered ? context.T("available %s", row.AvailableVersion) : "";
  if (row.HasUpdate && offered) return row.Version + "  ->  " + row.AvailableVersion;
  return row.Version.empty() ? context.T("Unknown") : row.Version;
}

std::string DependencyLabel(const core::Context& context, const app::Dependency& dependency) {
  std::string label = dependency.Name + " — " + context.T(requirementOf(dependency));
  if (const std::string bounds = boundsOf(dependency); !bounds.empty()) label += "; " + bounds;
  label += "; " + context.T(StyleOf(dependency.State).Text);
  if (!dependency.Via.empty()) label += "; " + context.T("via") + " " + dependency.Via;
  return label;
}

std::string ConflictLabel(const core::Context& context, const app::Dependency& conflict) {
  return conflict.Name + "  (" + context.T(StyleOf(conflict.State).Text) + ")";
}

}  // namespace velqor::ui::screens
