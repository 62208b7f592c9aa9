#include "base/text/utf8.h"
#include "core/game/loader_ini.h"
#include "fuzz.h"
#include "ui/documents/diff.h"
#include "ui/documents/ini_text.h"

namespace velqor {

void fuzz::Try(std::string_view input) {
  using namespace ui::documents;
  const game::LoaderINI settings(input);
  game::ExpandVariables(settings.PatchDir(game::SpecFor("orvik")), [](auto name) { return std::string(name); });

  // The two halves of the input stand for the installed file and the catalog's.
  const std::string_view installed = input.substr(0, input.size() / 2), catalog = input.substr(input.size() / 2);
  for (const Blocks& shown : {INIPreview(input), INIComparison(installed, catalog)}) {
    for (const ReadmeSpan& span : shown.at(0).Spans) Require(text::IsValidUTF8(span.Text));
  }

  std::vector<std::string_view> before, after;
  DiffLines(SplitLines(installed), SplitLines(catalog), [&](std::string_view line, Change change) {
    if (change != Change::Added) before.push_back(line);
    if (change != Change::Removed) after.push_back(line);
  });
  Require(before == SplitLines(installed) && after == SplitLines(catalog));
}

}  // namespace velqor
