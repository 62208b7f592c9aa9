#include "base/text/text.h"
#include "ui/screens/patches/pages.h"

namespace velqor::ui::screens {
namespace {

constexpr TextStyle ReleaseStyle{13, widgets::ColorAccent, theme::Bold};
constexpr TextStyle NotesStyle{13, widgets::ColorText};
constexpr int Leading = 3;

std::string releaseHeading(const core::Context& context, const manifest::ChangelogEntry& entry) {
  const std::string version = entry.Version == "Unknown" ? context.T("Unknown") : entry.Version;
  const bool range = !entry.FromVersion.empty() && entry.FromVersion != entry.Version;
  return range ? entry.FromVersion + " - " + version : version;
}

}  // namespace

Page ChangelogPage(const core::Context& context, const app::ReleaseHistory& history, int width) {
  Page page(context.Theme, width, Leading);
  for (const manifest::ChangelogEntry& entry : history.Entries()) {
    if (page.Height() > 0) page.Paragraph("", NotesStyle);
    page.Paragraph(releaseHeading(context, entry), ReleaseStyle);
    page.Paragraph(text::IsBlank(entry.Notes) ? context.T("No data") : entry.Notes, NotesStyle);
  }
  return page;
}

}  // namespace velqor::ui::screens
