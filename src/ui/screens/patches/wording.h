#pragma once

#include <string>
#include <string_view>

#include "app/snapshot.h"
#include "engine/color.h"
#include "ui/core/context.h"
#include "ui/screens/patches/rows.h"

// What the patches screen says about things. A function that takes no context gives English, still to be translated.
namespace velqor::ui::screens {

struct StatusStyle {
  std::string_view Text;
  engine::Color Color;
  engine::Color Background;        // of its badge
  std::string_view Explanation{};  // for a status that is not self-evident
};
StatusStyle StyleOf(app::PatchStatus status);

struct DependencyStyle {
  std::string_view Text;
  engine::Color Dot;
};
DependencyStyle StyleOf(app::DependencyState state);

std::string_view ActionLabel(app::PatchAction action);
std::string_view TabLabel(PatchFilter filter);

// Why the list shows no row.
std::string_view EmptyListMessage(const app::Snapshot& snapshot, PatchFilter filter, std::string_view filterText);

// For a row without a description.
std::string_view MissingDescription(const app::PatchView& row);

std::string VersionLabel(const core::Context& context, const app::PatchView& row);

// "Base — required, load after; >=1.2; not installed; via Extras"
std::string DependencyLabel(const core::Context& context, const app::Dependency& dependency);

// "Base  (enabled)"
std::string ConflictLabel(const core::Context& context, const app::Dependency& conflict);

}  // namespace velqor::ui::screens
