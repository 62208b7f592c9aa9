#include "ui/screens/patches/detail_header.h"

#include "ui/screens/patches/wording.h"
#include "ui/widgets/drawing.h"

namespace velqor::ui::screens {
namespace {

using namespace widgets;
using engine::Point;

constexpr TextStyle NameStyle{18, ColorText, theme::Bold};
constexpr TextStyle VersionStyle{12, ColorText};
constexpr TextStyle NoRecordStyle{10, ColorWarning};
constexpr int NameLines = 2;
constexpr int VersionGap = 8;  // the least between a version and its label
constexpr std::string_view Dash = "—";

std::string_view orDash(std::string_view text) { return text.empty() ? Dash : text; }

// Returns the height of all the lines that a name may take, so that nothing below it moves from row to row.
int drawName(Painter paint, std::string_view name, Point at, int width) {
  std::vector<std::string> lines = paint.Theme.Wrap(name, width, NameStyle.Size, NameStyle.Weight);
  if (lines.size() > NameLines) {
    lines.resize(NameLines);
    lines.back() += " …";
  }
  const int lineHeight = paint.Theme.LineHeight(NameStyle.Size, NameStyle.Weight);
  for (const std::string& line : lines) {
    paint.Left(line, at, width, NameStyle);
    at.Y += lineHeight;
  }
  return NameLines * lineHeight;
}

void drawModuleRecord(Painter paint, const core::Context& context, const app::PatchView& row, Point at, int width) {
  if (!row.ManifestFound) return paint.Left(context.T("QVManifest: not available"), at, width, NoRecordStyle);
  paint.Left(context.T("QVManifest · ABI %d · priority %d", row.ABI, row.Priority), at, width, HintStyle);
}

void drawVersion(Painter paint, std::string_view label, std::string_view version, Point at, int width) {
  const int taken = paint.Theme.Measure(label, LabelStyle.Size).Width + VersionGap;
  paint.Text(label, at, LabelStyle);
  paint.Right(version, {at.X + taken, at.Y}, width - taken, VersionStyle);
}

}  // namespace

void DrawDetailHeader(Painter paint, const core::Context& context, const app::PatchView& row, engine::Rect header) {
  const int x = header.Left;
  const int width = header.Width();
  const int y = header.Top + drawName(paint, row.IsLoader ? context.T(row.Name) : row.Name, header.TopLeft(), width);

  const StatusStyle status = StyleOf(row.Status);
  Badge(paint.Canvas, paint.Theme, x, y, context.T(status.Text), status.Color, status.Background);
  paint.Left("ID: " + row.ID, {x, y + 30}, width, LabelStyle);
  paint.Left(context.T("File: %s", orDash(row.FileName)), {x, y + 47}, width, LabelStyle);
  drawModuleRecord(paint, context, row, {x, y + 64}, width);
  const bool whole = row.Installed && row.Status != app::PatchStatus::CutShort;
  drawVersion(paint, context.T("Installed"), whole ? row.Version : Dash, {x, y + 81}, width);
  drawVersion(paint, context.T("Available"), orDash(row.AvailableVersion), {x, y + 99}, width);
  Divider(paint.Canvas, {x, header.Bottom - 1}, width, ColorTrack);
}

}  // namespace velqor::ui::screens
