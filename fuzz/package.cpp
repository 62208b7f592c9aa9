#include "base/path/path.h"
#include "fuzz.h"
#include "update/updater/archive_plan.h"

namespace velqor {

// A ZIP archive is planned twice: without a file list, and with one that names whatever it holds.
void fuzz::Try(std::string_view input) {
  auto archive = zip::Archive::Open(std::make_unique<io::MemorySource>(input));
  if (!archive) return;
  manifest::Patch listed;
  for (const zip::Entry& entry : archive->Entries()) {
    if (entry.Type == zip::Kind::File) listed.Files.push_back({.Path = entry.Name});
    if (const auto data = archive->OpenEntry(entry)) std::ignore = io::ReadAll(**data, 64 * io::KiB);
  }

  for (const auto& [patch, folder] : {std::pair(manifest::Patch(), R"(C:\game\velqor\)"), {listed, R"(C:\game\)"}}) {
    const auto targets = updater::validateArchive(archive->Entries(), patch, R"(C:\game)", R"(C:\game\velqor)");
    if (!targets) continue;
    for (const updater::Target& target : *targets) {
      Require((path::Resolve(R"(C:\game)", target.RelPath) + '\\').starts_with(folder));
      Require(target.File->Type == zip::Kind::File && target.File->Size <= updater::MaxEntrySize);
    }
  }
}

}  // namespace velqor
