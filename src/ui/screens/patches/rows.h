#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/snapshot.h"

namespace velqor::ui::screens {

// The tabs above the list, from left to right.
enum class PatchFilter { FilterAll, FilterInstalled, FilterUpdates, FilterAvailable };
using enum PatchFilter;

// A row that keeps its whole list alive. Rows never change, so the same pointer means the same row in the same list.
using SharedRow = std::shared_ptr<const app::PatchView>;

// The patch loader as one more row; none while there is no game and nothing is known of a loader.
std::optional<app::PatchView> LoaderRow(const app::Snapshot& snapshot);

struct PatchCounts {
  int Installed = 0;
  int Enabled = 0;
  int Updates = 0;

  bool operator==(const PatchCounts&) const = default;
};

// The rows that the list shows: the loader and then the patches, as far as they pass the tab and the filter text.
class PatchRows {
 public:
  // Tells whether the rows were gathered anew. That takes a change in what they are made of, so that an ordinary frame
  // costs the same for any size of catalog.
  bool Refresh(const app::Snapshot& snapshot, PatchFilter filter, std::string_view filterText);

  int Count() const { return static_cast<int>(visible_.size()); }
  const app::PatchView& operator[](int index) const { return *visible_[static_cast<size_t>(index)]; }

  // Null for an index that is no row.
  SharedRow Share(int index) const;

  // The row with that id, or else the first that is installed, or else the first; -1 when there are none.
  int IndexToSelect(std::string_view id) const;

  // Of all rows, shown or not.
  const PatchCounts& Counts() const { return counts_; }

 private:
  void gather(const app::PatchView& row);

  std::shared_ptr<const app::PatchList> patches_;
  SharedRow loader_;
  PatchFilter filter_ = FilterAll;
  std::string query_;

  std::vector<const app::PatchView*> visible_;
  PatchCounts counts_;
};

}  // namespace velqor::ui::screens
