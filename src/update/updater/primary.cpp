#include "update/updater/primary.h"

#include <algorithm>
#include <set>

#include "base/path/path.h"
#include "base/text/text.h"
#include "core/fsutil/files.h"
#include "core/fsutil/paths.h"
#include "core/manifest/ids.h"
#include "core/manifest/version.h"
#include "core/patches/format.h"
#include "core/qvp/module.h"
#include "core/qvp/signature.h"
#include "update/updater/disk.h"

namespace velqor::updater {
namespace {

std::string inState(std::string_view module, bool enabled) {
  return std::string(patches::StripSuffix(module)).append(patches::FormatOf(module).Suffix(enabled));
}

Status checkSignature(std::string_view path) {
  const auto signature = TRY(qvp::VerifyVelqorSignature(path), "verify package primary module signature");
  if (signature.Present && !signature.Valid) {
    return Errorf("package primary module signature invalid: {}", signature.Problem);
  }
  return {};
}

Result<std::string> checkDeclaration(const qvp::Manifest& module, const manifest::Patch& entry) {
  if (module.ID != entry.ID) {
    return Errorf("package module id {} does not match catalog id {}", text::Quote(module.ID), text::Quote(entry.ID));
  }
  if (text::IsBlank(module.Version)) {
    if (manifest::IsCorvana(entry.ID)) return Error("Corvana package is missing its module version");
    return "Package module has an empty QVManifest version";
  }
  if (manifest::Compare(text::Trim(module.Version), entry.Version).value_or(-1) != 0) {
    return Errorf("package module version {} does not match catalog version {}", text::Quote(module.Version),
                  text::Quote(entry.Version));
  }
  return "";
}

}  // namespace

std::string choosePrimary(const manifest::Patch& entry, std::span<const patches::FileRecord> files,
                          std::string_view previousPrimary) {
  const auto firstFile = [&](const auto& matches) {
    const auto file = std::ranges::find_if(files, matches, &patches::FileRecord::Path);
    return file != files.end() ? file->Path : std::string();
  };
  const auto named = [&](std::string_view wanted) {
    return firstFile([&](std::string_view path) { return text::EqualFold(path, wanted); });
  };

  std::string listed = named(entry.PrimaryFile);
  if (patches::IsPatchPath(listed)) return listed;
  if (std::string module = firstFile(patches::IsPatchPath); !module.empty()) return module;
  if (std::string previous = named(previousPrimary); !previous.empty()) return previous;
  return listed;
}

Result<std::string> checkPrimaryModule(std::string_view path, const manifest::Patch& entry) {
  TRY(checkSignature(path));
  const Result<qvp::Manifest> module = qvp::ReadFile(path);
  if (module) return checkDeclaration(*module, entry);
  if (manifest::IsCorvana(entry.ID)) return module.error().Wrapped("cannot verify Corvana package identity");
  return "Package primary module has no readable QVManifest: " + module.error().Text();
}

std::vector<std::string> obsoletePrimary(std::string_view gameDir, std::string_view previousPrimary,
                                         std::span<const patches::FileRecord> files) {
  std::set<std::string> settled;
  for (const patches::FileRecord& file : files) settled.insert(text::Lower(file.Path));

  std::vector<std::string> obsolete;
  const auto consider = [&](std::string candidate) {
    if (candidate.empty() || !settled.insert(text::Lower(candidate)).second) return;
    const auto path = fsutil::SafeJoin(gameDir, candidate);
    if (path && mayBeFile(*path)) obsolete.push_back(std::move(candidate));
  };
  for (const patches::FileRecord& file : files) consider(patches::OppositePatchPath(file.Path));
  if (!patches::StripSuffix(previousPrimary).empty()) {
    for (const bool enabled : {true, false}) consider(inState(previousPrimary, enabled));
  }
  std::ranges::sort(obsolete);
  return obsolete;
}

Result<std::string> reconcilePrimary(std::string_view gameDir, std::string_view primary, bool enable, UndoLog& undo) {
  if (!patches::IsPatchPath(primary)) return std::string(primary);
  const std::string enabled = TRY(fsutil::SafeJoin(gameDir, inState(primary, true)));
  const std::string disabled = TRY(fsutil::SafeJoin(gameDir, inState(primary, false)));
  const bool hasEnabled = fsutil::Exists(enabled);
  const bool hasDisabled = fsutil::Exists(disabled);
  if (hasEnabled && hasDisabled) {
    return Errorf("both {} and {} exist after installation", path::Base(enabled), path::Base(disabled));
  }
  if (!hasEnabled && !hasDisabled) return Error("installed patch file was not found");

  if (hasEnabled != enable) {
    const auto [from, to] = enable ? std::tie(disabled, enabled) : std::tie(enabled, disabled);
    TRY(undo.WillRename(from, to));
    TRY(files::Rename(from, to), "{}", enable ? "enable installed patch" : "preserve disabled state");
  }
  return inState(primary, enable);
}

}  // namespace velqor::updater
