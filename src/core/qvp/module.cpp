#include "core/qvp/module.h"

#include <algorithm>
#include <array>

#include "base/text/text.h"
#include "base/text/utf8.h"
#include "core/manifest/version.h"

namespace velqor::qvp {
namespace {

using io::U32;

// The exported record, whose size follows from the ABI in its first word. Texts and tables are given by their addresses
// in the loaded module.
namespace record {
constexpr std::array<size_t, 3> Sizes{60, 64, 76};
constexpr size_t ID = 4;
constexpr size_t Name = 8;
constexpr size_t Version = 12;
constexpr size_t Priority = 16;
constexpr size_t Description = 60;
constexpr size_t MinLoaderVersion = 64;
constexpr size_t ConflictCount = 68;
constexpr size_t ConflictTable = 72;
}  // namespace record

// An entry of the dependency table.
namespace dependency {
constexpr size_t Size = 16;
constexpr size_t ID = 0;
constexpr size_t MinVersion = 4;
constexpr size_t MaxVersion = 8;
constexpr size_t Flags = 12;
constexpr uint32_t Required = 1;
constexpr uint32_t After = 2;
}  // namespace dependency

constexpr uint32_t MaxConflicts = 256;
constexpr uint32_t MaxDependencies = 512;
constexpr size_t MaxLenientSize = 512;
constexpr size_t MaxNameSize = 256;
constexpr size_t MaxVersionSize = 256;
constexpr size_t MaxDescriptionSize = 4096;
constexpr size_t MaxLoaderDateSize = 9;

std::string sanitize(std::string_view raw) { return text::ToValidUTF8(text::Trim(raw)); }

// As much of a text as can be read.
std::string lenientString(const Image& image, uint32_t address) {
  if (address < image.ImageBase()) return {};
  return image.StringAtRVA(address - image.ImageBase(), MaxLenientSize).Text;
}

std::string stringField(const Image& image, std::string_view fields, size_t offset) {
  return sanitize(lenientString(image, U32(fields, offset)));
}

// None unless the text ends within `limit` bytes. A null pointer is an empty text.
std::optional<std::string> strictString(const Image& image, uint32_t address, size_t limit) {
  if (address == 0) return "";
  if (address < image.ImageBase()) return std::nullopt;
  Image::CString string = image.StringAtRVA(address - image.ImageBase(), limit + 1);
  if (!string.Terminated) return std::nullopt;
  return std::move(string.Text);
}

std::optional<std::string> strictID(const Image& image, uint32_t address) {
  const auto id = strictString(image, address, manifest::MaxPatchIDSize);
  return id && manifest::ValidPatchID(*id) && std::ranges::none_of(*id, text::IsUpperASCII) ? id : std::nullopt;
}

// One to three numbers of 32 bits.
bool validModuleVersion(std::string_view version) {
  const auto pieces = text::Split(version, '.');
  return pieces.size() <= 3 && std::ranges::all_of(pieces, [](std::string_view piece) {
           const auto number = text::ParseUnsigned(piece);
           return number && *number <= UINT32_MAX;
         });
}

Result<std::vector<std::string>> readConflicts(const Image& image, std::string_view fields, std::string_view ownID) {
  std::vector<std::string> conflicts;
  const uint32_t count = U32(fields, record::ConflictCount);
  if (count == 0) return conflicts;
  if (count > MaxConflicts) return Errorf("conflict count {} out of range", count);
  const uint32_t address = U32(fields, record::ConflictTable);
  if (address == 0 || address < image.ImageBase()) return Error("conflicts: invalid table pointer");

  const std::string table = TRY(image.ReadAtRVA(address - image.ImageBase(), count * 4), "conflicts");
  for (uint32_t i = 0; i < count; ++i) {
    const auto id = strictID(image, U32(table, i * 4));
    if (!id) return Errorf("conflict {} has invalid id", i);
    if (*id == ownID || std::ranges::find(conflicts, *id) != conflicts.end()) {
      return Errorf("self or duplicate conflict {}", text::Quote(*id));
    }
    conflicts.push_back(*id);
  }
  return conflicts;
}

Result<Manifest> readV3(const Image& image, std::string_view fields) {
  const auto field = [&](size_t offset, size_t limit) { return strictString(image, U32(fields, offset), limit); };

  const auto id = strictID(image, U32(fields, record::ID));
  if (!id) return Error("invalid manifest id");
  const auto name = field(record::Name, MaxNameSize);
  if (!name || text::IsBlank(*name)) return Error("invalid manifest name");
  const auto version = field(record::Version, MaxVersionSize);
  if (!version || !validModuleVersion(*version)) return Error("invalid module version");
  const auto description = field(record::Description, MaxDescriptionSize);
  if (!description) return Error("invalid description pointer or string");
  const auto minLoader = field(record::MinLoaderVersion, MaxLoaderDateSize);
  if (!minLoader || (!minLoader->empty() && !manifest::ValidLoaderDate(*minLoader))) {
    return Error("invalid min_loader_version (expected [v]YYYYMMDD)");
  }
  auto conflicts = TRY(readConflicts(image, fields, *id));

  return Manifest{.ID = *id,
                  .Name = sanitize(*name),
                  .Description = sanitize(*description),
                  .Version = *version,
                  .MinLoaderVersion = *minLoader,
                  .Conflicts = std::move(conflicts)};
}

Result<Manifest> readV1OrV2(const Image& image, std::string_view fields) {
  Manifest declared{.ID = lenientString(image, U32(fields, record::ID)),
                    .Name = stringField(image, fields, record::Name),
                    .Version = stringField(image, fields, record::Version)};
  if (fields.size() > record::Description) declared.Description = stringField(image, fields, record::Description);
  if (text::IsBlank(declared.ID)) return Error("manifest id is empty");
  return declared;
}

Result<Dependency> parseDependency(const Image& image, std::string_view entry, size_t position) {
  const uint32_t flags = U32(entry, dependency::Flags);
  if (flags > (dependency::Required | dependency::After)) return Errorf("dependency {} has invalid flags", position);
  Dependency parsed{.ID = stringField(image, entry, dependency::ID),
                    .MinVersion = stringField(image, entry, dependency::MinVersion),
                    .MaxVersion = stringField(image, entry, dependency::MaxVersion),
                    .Required = (flags & dependency::Required) != 0,
                    .After = (flags & dependency::After) != 0};
  if (parsed.ID.empty()) return Errorf("dependency {} has empty id", position);
  return parsed;
}

// The modules of both games export these two under the same names.
Result<std::vector<Dependency>> readDependencies(const Image& image, const ExportTable& exports) {
  std::vector<Dependency> dependencies;
  const auto countExport = exports.find("qv_dependency_count");
  const auto tableExport = exports.find("qv_dependency_table");
  if (countExport == exports.end() && tableExport == exports.end()) return dependencies;
  if (countExport == exports.end() || tableExport == exports.end()) return Error("unpaired dependency exports");

  const uint32_t count = TRY(image.U32AtRVA(countExport->second));
  if (count == 0) return dependencies;
  if (count > MaxDependencies) return Errorf("dependency count {} out of range", count);
  const uint32_t address = TRY(image.U32AtRVA(tableExport->second));
  if (address < image.ImageBase()) return Error("dependency table points outside the image");

  const std::string table = TRY(image.ReadAtRVA(address - image.ImageBase(), count * dependency::Size));
  for (size_t i = 0; i < count; ++i) {
    dependencies.push_back(TRY(parseDependency(image, std::string_view(table).substr(i * dependency::Size), i)));
  }
  return dependencies;
}

Result<uint64_t> findRecord(const ExportTable& exports) {
  for (const std::string_view name : {"qv_manifest_data", "qz_manifest_data"}) {
    if (const auto found = exports.find(name); found != exports.end()) return found->second;
  }
  return Error("no qv_manifest_data or qz_manifest_data export");
}

}  // namespace

Result<Manifest> ReadManifest(const Image& image) {
  const ExportTable exports = TRY(image.Exports());
  const uint64_t rva = TRY(findRecord(exports));
  const uint32_t abi = TRY(image.U32AtRVA(rva), "read manifest");
  if (abi == 0 || abi > record::Sizes.size()) return Errorf("unsupported manifest ABI {}", abi);
  const std::string fields = TRY(image.ReadAtRVA(rva, record::Sizes[abi - 1]), "read manifest");

  Manifest declared = TRY(abi == 3 ? readV3(image, fields) : readV1OrV2(image, fields));
  declared.ABI = abi;
  declared.Priority = U32(fields, record::Priority);
  declared.Dependencies = TRY(readDependencies(image, exports), "dependencies");
  return declared;
}

}  // namespace velqor::qvp
