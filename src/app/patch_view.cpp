/*
 * Tells a usable version from a placeholder and finds a patch's row by its canonical id, ignoring
 * letter case in both.
 */
#include "app/patch_view.h"

#include <algorithm>

#include "base/text/text.h"
#include "core/manifest/ids.h"
#include "core/patches/patch.h"

namespace velqor::app {

bool IsKnownVersion(std::string_view version) {
  return !version.empty() && !text::EqualFold(version, patches::UnknownVersion);
}

const PatchView* FindRow(const PatchList& rows, std::string_view id) {
  const auto canonical = manifest::CanonicalPatchID(id);
  const auto row = std::ranges::find_if(rows, [&](const PatchView& row) { return text::EqualFold(row.ID, canonical); });
  // Points into `rows`, so it is valid only while that list stays unchanged.
  return row == rows.end() ? nullptr : &*row;
}

}  // namespace velqor::app
