#include <span>

#include "app/dependencies.h"
#include "ui/screens/patches/pages.h"
#include "ui/screens/patches/wording.h"

namespace velqor::ui::screens {
namespace {

using namespace widgets;
using app::Dependency;

constexpr TextStyle DescriptionStyle{13, ColorText};
constexpr TextStyle ItemStyle{12, ColorText};
constexpr TextStyle MinorItemStyle{12, ColorTextSecondary};
constexpr TextStyle SubheadingStyle{10, ColorTextMuted, theme::Bold};
constexpr TextStyle LinkStyle{11, ColorInfo};
constexpr TextStyle LoaderWarningStyle{12, ColorWarning};
constexpr TextStyle WarningHeadingStyle{11, ColorWarning, theme::Bold};
constexpr TextStyle WarningStyle{11, ColorWarning};
constexpr TextStyle DangerStyle{11, ColorDanger};

constexpr int CaptionHeight = 18;
constexpr int SubheadingHeight = 15;
constexpr int ItemGap = 4;
constexpr int SectionGap = 8;
constexpr int NoticeGap = 12;

// Writes the sections, each of which leaves itself out when it has nothing to say.
struct Details {
  const core::Context& Context;
  const app::PatchView& Row;
  screens::Page& Page;

  void Explanation() {
    const std::string_view explanation = StyleOf(Row.Status).Explanation;
    if (explanation.empty()) return;
    Page.Paragraph(Context.T(explanation), LabelStyle);
    Page.Skip(NoticeGap);
  }

  void Description() {
    heading(0, "DESCRIPTION");
    Page.Paragraph(Row.Description.empty() ? Context.T(MissingDescription(Row)) : Row.Description, DescriptionStyle);
  }

  void LoaderRequirement() {
    if (Row.MinLoaderVersion.empty()) return;
    Page.Skip(6);
    if (!Row.LoaderWarning.empty()) return Page.Paragraph(Row.LoaderWarning, LoaderWarningStyle);
    Page.Paragraph("Velqor >= " + Row.MinLoaderVersion, ItemStyle);
  }

  void INIFiles() {
    if (Row.INIPaths.empty()) return;
    heading(10, "INI SETTINGS");
    for (const std::string& path : Row.INIPaths) Page.Paragraph(path, MinorItemStyle);
  }

  void Dependencies(std::span<const Dependency> indirect) {
    heading(14, "DEPENDENCIES");
    if (!Row.Dependencies.empty()) Page.Caption(Context.T("DIRECT"), SubheadingStyle, SubheadingHeight);
    list(Row.Dependencies, DependencyLabel);
    if (indirect.empty()) return;
    Page.Skip(7);
    Page.Caption(Context.T("INDIRECT"), SubheadingStyle, SubheadingHeight);
    list(indirect, DependencyLabel, MinorItemStyle);
  }

  void Dependents(std::span<const Dependency> dependents) {
    heading(SectionGap, "DEPENDENTS");
    list(dependents, DependencyLabel);
  }

  void Conflicts() {
    heading(SectionGap, "CONFLICTS");
    list(Row.Conflicts, ConflictLabel);
  }

  void ChangelogAddress() {
    if (Row.ChangelogURL.empty()) return;
    heading(SectionGap, "CHANGELOG");
    Page.Paragraph(Row.ChangelogURL, LinkStyle);
  }

  void Problems() {
    if (!Row.ManifestError.empty()) {
      heading(NoticeGap, "QVMANIFEST", WarningHeadingStyle);
      Page.Paragraph(Row.ManifestError, WarningStyle);
    }
    if (!Row.FileConflict.empty()) {
      Page.Skip(NoticeGap);
      Page.Paragraph(Context.T("File conflict") + ": " + Row.FileConflict, DangerStyle);
    }
    if (!Row.Warnings.empty()) heading(NoticeGap, "WARNINGS", WarningHeadingStyle);
    for (const std::string& warning : Row.Warnings) {
      Page.Paragraph(warning, WarningStyle);
      Page.Skip(ItemGap);
    }
  }

 private:
  using Labeller = std::string(const core::Context&, const Dependency&);

  void heading(int gapAbove, std::string_view title, TextStyle style = HeadingStyle) {
    Page.Skip(gapAbove);
    Page.Caption(Context.T(title), style, CaptionHeight);
  }

  void list(std::span<const Dependency> items, Labeller label, TextStyle style = ItemStyle) {
    if (items.empty()) Page.Caption(Context.T("None"), MinorItemStyle, CaptionHeight);
    for (const Dependency& item : items) {
      Page.Bullet(label(Context, item), style, StyleOf(item.State).Dot);
      Page.Skip(ItemGap);
    }
  }
};

}  // namespace

Page DetailsPage(const core::Context& context, const app::PatchView& row, int width) {
  const app::PatchList& patches = *context.Snapshot.Patches;
  Page page(context.Theme, width);
  Details details{context, row, page};
  details.Explanation();
  details.Description();
  details.LoaderRequirement();
  details.INIFiles();
  details.Dependencies(row.IsLoader ? std::vector<Dependency>() : app::TransitiveDependencies(patches, row));
  details.Dependents(row.IsLoader ? std::vector<Dependency>() : app::Dependents(patches, row));
  details.Conflicts();
  details.ChangelogAddress();
  details.Problems();
  return page;
}

}  // namespace velqor::ui::screens
