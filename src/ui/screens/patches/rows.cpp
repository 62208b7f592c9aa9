/*
 * Turns a snapshot into the rows that the list shows, with one made up for the loader ahead of the
 * patches. Refresh rebuilds the counts and the visible rows only when its inputs differ from the
 * last call. The visible rows are bare pointers into the loader's row and the patch list held
 * here, so they have to be rebuilt whenever either is replaced.
 */
#include "ui/screens/patches/rows.h"

#include <algorithm>

#include "app/catalog_ini.h"
#include "base/text/text.h"
#include "core/game/games.h"

namespace velqor::ui::screens {
namespace {

using app::PatchStatus;
using app::PatchView;

// The order matters: a loader that is cut short or of unknown version shows that, even when it
// also has an update.
PatchStatus statusOf(const app::LoaderView& loader, bool hasUpdate) {
  if (loader.Status == app::LoaderStatus::CutShort) return PatchStatus::CutShort;
  if (loader.Status == app::LoaderStatus::UnknownVersion) return PatchStatus::UnknownVersion;
  if (hasUpdate) return PatchStatus::UpdateAvailable;
  return loader.Status == app::LoaderStatus::UpToDate ? PatchStatus::UpToDate : PatchStatus::UpdateUnavailable;
}

bool admits(PatchFilter filter, const PatchView& row) {
  switch (filter) {
    case FilterInstalled: return row.Installed;
    case FilterUpdates: return row.HasUpdate;
    case FilterAvailable: return !row.Installed;
    default: return true;
  }
}

// The query must already be in lower case, since only the fields are lowered here.
bool matches(const PatchView& row, std::string_view lowerQuery) {
  const auto holds = [&](std::string_view field) { return text::Lower(field).contains(lowerQuery); };
  return lowerQuery.empty() || holds(row.Name) || holds(row.ID) || holds(row.FileName);
}

}  // namespace

std::optional<PatchView> LoaderRow(const app::Snapshot& snapshot) {
  const app::LoaderView& loader = snapshot.Loader;
  const std::string& dll = snapshot.Game.LoaderDLL.empty() ? loader.DLL : snapshot.Game.LoaderDLL;
  // There is no loader row only when no game is found and neither a file name nor a version is
  // known.
  if (!snapshot.Game.Found && dll.empty() && loader.InstalledVersion.empty() && loader.AvailableVersion.empty()) {
    return std::nullopt;
  }

  PatchView row;
  row.ID = app::LoaderID;
  row.IsLoader = true;
  row.Name = "Loader DLL";
  row.Description = "The shared Velqor loader used by the selected game installation.";
  row.FileName = dll.empty() ? game::LoaderDLLNames.front() : dll;
  row.Enabled = true;
  row.Installed = snapshot.Game.Found;
  row.Version = loader.InstalledVersion;
  row.AvailableVersion = loader.AvailableVersion;
  row.HasUpdate = loader.HasUpdate || loader.Status == app::LoaderStatus::UpdateAvailable;
  row.Status = statusOf(loader, row.HasUpdate);
  row.Action = loader.Action == app::LoaderAction::Update ? app::PatchAction::Update : app::PatchAction::None;
  row.ChangelogURL = loader.ChangelogURL;
  row.Changelog = loader.Changelog;
  row.Readme = loader.Readme;
  row.INIPaths = loader.INIPaths;
  return row;
}

bool PatchRows::Refresh(const app::Snapshot& snapshot, PatchFilter filter, std::string_view filterText) {
  std::optional<PatchView> loader = LoaderRow(snapshot);
  std::string query = text::Lower(text::Trim(filterText));
  // The loader's row is built anew on each call, so it is compared by content, and the old object
  // stays while nothing in it changed.
  const bool sameLoader = loader_ ? loader == *loader_ : !loader;
  if (sameLoader && snapshot.Patches == patches_ && filter == filter_ && query == query_) return false;

  if (!sameLoader) loader_ = loader ? std::make_shared<const PatchView>(std::move(*loader)) : nullptr;
  patches_ = snapshot.Patches;
  filter_ = filter;
  query_ = std::move(query);

  visible_.clear();
  counts_ = {};
  // Goes first because placeLoaderSelect looks for the drop-down's box in row 0 alone.
  if (loader_) gather(*loader_);
  for (const PatchView& row : *patches_) gather(row);
  return true;
}

// Counts before filtering: an installed, disabled patch with an update adds 1, 0 and 1 even if the
// query hides it.
void PatchRows::gather(const PatchView& row) {
  counts_.Installed += row.Installed;
  counts_.Enabled += row.Installed && row.Enabled;
  counts_.Updates += row.HasUpdate;
  if (admits(filter_, row) && matches(row, query_)) visible_.push_back(&row);
}

SharedRow PatchRows::Share(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  const PatchView& row = (*this)[index];
  // The pointer to a patch shares ownership of the whole list, so the row outlives a later Refresh
  // that replaces it.
  return row.IsLoader ? loader_ : SharedRow(patches_, &row);
}

// Falls back from the given id to the first installed row, then to the top. With the id gone and
// only the third row installed, the result is 2; with none installed, 0.
int PatchRows::IndexToSelect(std::string_view id) const {
  if (visible_.empty()) return -1;
  auto found = std::ranges::find_if(visible_, [&](const PatchView* row) { return text::EqualFold(row->ID, id); });
  if (found == visible_.end()) found = std::ranges::find_if(visible_, &PatchView::Installed);
  return found == visible_.end() ? 0 : static_cast<int>(found - visible_.begin());
}

}  // namespace velqor::ui::screens
