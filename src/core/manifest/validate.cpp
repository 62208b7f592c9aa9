#include <algorithm>
#include <unordered_set>

#include "base/text/text.h"
#include "base/url/url.h"
#include "core/fsutil/hash.h"
#include "core/fsutil/paths.h"
#include "core/manifest/changelog.h"
#include "core/manifest/manifest.h"
#include "core/manifest/version.h"

namespace velqor::manifest {
namespace {

using text::Quote;

constexpr int32_t CurrentSchema = 1;
constexpr size_t MaxPatches = 10'000;
constexpr size_t MaxRelations = 256;  // dependencies, and also conflicts
constexpr size_t MaxLoaderFiles = 64;
constexpr size_t MaxNameSize = 256;
constexpr size_t MaxURLSize = 4 * io::KiB;
constexpr size_t MaxDescriptionSize = 32 * io::KiB;
constexpr size_t MaxReadmeSize = 128 * io::KiB;

// Finds repeats without regard to case.
class Seen {
 public:
  bool Repeats(std::string_view name) { return !names_.insert(text::Lower(name)).second; }

 private:
  std::unordered_set<std::string> names_;
};

// Whether it is a hash, which is then lower-cased.
bool normalizeHash(std::string& hash) {
  if (!fsutil::IsSHA256(hash)) return false;
  std::ranges::transform(hash, hash.begin(), text::LowerASCII);
  return true;
}

Status normalizeChannel(std::string& channel) {
  if (!channel.empty()) channel = TRY(NormalizeChannel(channel));
  return {};
}

Result<Version> packageVersion(std::string_view written) {
  auto version = ParseVersion(written);
  if (!version || written.size() > MaxVersionSize) return Errorf("invalid version {}", Quote(written));
  return version;
}

bool validBound(std::string_view version) { return version.empty() || Valid(version); }

Status validateRequirements(std::string_view minLauncher, std::string_view minLoader) {
  if (!validBound(minLauncher)) return Errorf("invalid minimum launcher version {}", Quote(minLauncher));
  if (!validBound(minLoader)) return Errorf("invalid minimum loader version {}", Quote(minLoader));
  return {};
}

Status validateURL(std::string_view written) {
  const std::string_view address = text::Trim(written);
  if (address.empty()) return Error("URL is empty");
  const url::URL parsed = TRY(url::Parse(address), "invalid {}", address);
  if (parsed.Host.empty() || parsed.UserInfo) return Errorf("invalid URL {}", Quote(address));
  if (parsed.Scheme == "https") return {};
  if (parsed.Scheme != "http") return Errorf("unsupported URL scheme in {}", Quote(address));
  if (!url::IsLoopbackHost(parsed.Hostname())) return Errorf("URL {} must use HTTPS", Quote(address));
  return {};
}

Status validateOptionalURL(std::string_view written) {
  return text::IsBlank(written) ? Status{} : validateURL(written);
}

// Of a patch, or of a launcher build.
Status validateReleaseSizes(const auto& release) {
  if (release.Version.size() > MaxVersionSize) return Error("version is too long");
  if (std::max(release.URL.size(), release.ChangelogURL.size()) > MaxURLSize) return Error("URL is too long");
  return {};
}

Status validateSizes(const Patch& patch) {
  if (patch.Name.size() > MaxNameSize) return Error("name is too long");
  if (patch.Description.size() > MaxDescriptionSize) return Error("description is too long");
  if (patch.Readme.size() > MaxReadmeSize) return Error("README is too long");
  return validateReleaseSizes(patch);
}

Status validateDependency(const Dependency& dependency, std::string_view patchID) {
  const auto invalidBound = [&](std::string_view which, std::string_view version) {
    return Errorf("dependency {} has invalid {} version {}", Quote(dependency.ID), which, Quote(version));
  };
  if (!ValidPatchID(dependency.ID)) return Errorf("invalid dependency id {}", Quote(dependency.ID));
  if (text::EqualFold(dependency.ID, patchID)) return Error("patch depends on itself");
  if (!validBound(dependency.MinVersion)) return invalidBound("minimum", dependency.MinVersion);
  if (!validBound(dependency.MaxVersion)) return invalidBound("maximum", dependency.MaxVersion);
  return {};
}

Status validateRelations(const Patch& patch) {
  if (std::max(patch.Dependencies.size(), patch.Conflicts.size()) > MaxRelations) {
    return Error("too many dependency entries");
  }
  for (const Dependency& dependency : patch.Dependencies) TRY(validateDependency(dependency, patch.ID));
  for (const std::string& id : patch.Conflicts) {
    if (!ValidPatchID(id)) return Errorf("invalid conflict id {}", Quote(id));
  }
  const auto isSelf = [&](std::string_view id) { return text::EqualFold(id, patch.ID); };
  if (std::ranges::any_of(patch.Conflicts, isSelf)) return Error("patch conflicts with itself");
  return {};
}

Status validatePatchFiles(std::vector<File>& files) {
  Seen paths;
  for (File& file : files) {
    file.Path = TRY(fsutil::CleanRelativePath(file.Path), "file {}", Quote(file.Path));
    if (paths.Repeats(file.Path)) return Errorf("duplicate file path {}", Quote(file.Path));
    if (file.Size < 0) return Errorf("file {} has negative size", Quote(file.Path));
    if (!file.SHA256.empty() && !normalizeHash(file.SHA256)) {
      return Errorf("file {} has invalid SHA-256", Quote(file.Path));
    }
  }
  return {};
}

Result<std::string> primaryFile(const Patch& patch) {
  if (!patch.PrimaryFile.empty()) return TRY(fsutil::CleanRelativePath(patch.PrimaryFile), "primary file");
  for (const File& file : patch.Files) {
    if (text::EndsWithFold(file.Path, ".qvp") || text::EndsWithFold(file.Path, ".qzp")) return file.Path;
  }
  return "";
}

Status validate(Patch& patch) {
  if (!ValidPatchID(patch.ID)) return Error("invalid id");
  if (text::IsBlank(patch.Name)) patch.Name = patch.ID;
  TRY(validateSizes(patch));
  const Version version = TRY(packageVersion(patch.Version));
  TRY(validateURL(patch.URL), "package URL");
  if (!normalizeHash(patch.SHA256)) return Error("invalid package SHA-256");
  if (patch.Size < 0) return Error("invalid package size");
  TRY(validateOptionalURL(patch.ChangelogURL), "changelog URL");
  TRY(ValidateChangelogs(version, patch.Changelog, patch.ChangelogLocalized));
  TRY(normalizeChannel(patch.Channel));
  TRY(validateRelations(patch));
  TRY(validateRequirements(patch.MinLauncherVersion, patch.MinLoaderVersion));
  TRY(validatePatchFiles(patch.Files));
  patch.PrimaryFile = TRY(primaryFile(patch));
  return {};
}

Status validatePatches(std::vector<Patch>& patches) {
  if (patches.size() > MaxPatches) return Errorf("manifest contains too many patches ({})", patches.size());
  Seen ids;
  for (size_t i = 0; i < patches.size(); ++i) {
    TRY(validate(patches[i]), "patch #{} ({})", i, Quote(patches[i].ID));
    if (ids.Repeats(patches[i].ID)) return Errorf("duplicate patch id {}", Quote(patches[i].ID));
  }
  return {};
}

Status validateLoaderFiles(std::vector<File>& files) {
  if (files.empty() || files.size() > MaxLoaderFiles) return Error("invalid loader file list");
  Seen paths;
  for (File& file : files) {
    file.Path = TRY(fsutil::CleanRelativePath(file.Path), "loader file {}", Quote(file.Path));
    if (paths.Repeats(file.Path)) return Errorf("duplicate loader file {}", Quote(file.Path));
    if (file.Size < 0 || !normalizeHash(file.SHA256)) return Errorf("invalid loader file {}", Quote(file.Path));
  }
  return {};
}

Status validate(LoaderUpdate& loader) {
  const Version version = TRY(packageVersion(loader.Version));
  TRY(validateURL(loader.URL), "loader URL");
  if (!normalizeHash(loader.SHA256)) return Error("invalid loader SHA-256");
  if (loader.Size <= 0) return Error("invalid loader size");
  TRY(normalizeChannel(loader.Channel));
  if (loader.ChangelogURL.size() > MaxURLSize || loader.Readme.size() > MaxReadmeSize) {
    return Error("loader release notes are too long");
  }
  TRY(validateOptionalURL(loader.ChangelogURL), "loader changelog URL");
  TRY(ValidateChangelogs(version, loader.Changelog, loader.ChangelogLocalized));
  return validateLoaderFiles(loader.Files);
}

Status validate(LauncherUpdate& launcher) {
  TRY(validateReleaseSizes(launcher));
  TRY(packageVersion(launcher.Version));
  TRY(validateURL(launcher.URL), "launcher URL");
  if (!normalizeHash(launcher.SHA256)) return Error("invalid launcher SHA-256");
  if (launcher.Size < 0) return Error("negative launcher size");
  TRY(validateOptionalURL(launcher.ChangelogURL), "changelog URL");
  return {};
}

}  // namespace

Status Manifest::Validate() {
  if (SchemaVersion != CurrentSchema) return Errorf("unsupported manifest schema version {}", SchemaVersion);
  TRY(normalizeChannel(Channel));
  if (!Game.empty() && !IsGame(Game)) return Errorf("unsupported game {}", Quote(Game));
  TRY(validateRequirements(MinLauncherVersion, MinLoaderVersion));
  TRY(validatePatches(Patches));
  if (Launcher) TRY(validate(*Launcher), "launcher update");
  if (Loader) TRY(validate(*Loader), "loader update");
  return {};
}

}  // namespace velqor::manifest
