/*
 * Parses the stored index and finds, replaces and removes receipts by id. Get and Remove share
 * findEntry, and VersionFor goes through Get, so they agree on which receipt an id means.
 * ParseIndex lets a document through only after its schema and the special module's receipt have
 * been checked.
 */
#include "core/patches/index.h"

#include <algorithm>

#include "base/text/text.h"
#include "core/manifest/ids.h"
#include "core/patches/format.h"
#include "core/patches/index_json.h"

namespace velqor::patches {
namespace {

// Tries the canonical id in lower case as a key first, which is how Set files most receipts. Only
// when that misses does it walk the map and compare keys and record ids without regard to case;
// the first match in key order wins.
auto findEntry(const std::map<std::string, Record>& records, std::string_view id) {
  const std::string wanted = manifest::CanonicalPatchID(id);
  if (const auto keyed = records.find(text::Lower(wanted)); keyed != records.end()) return keyed;
  return std::ranges::find_if(records, [&](const auto& entry) {
    return text::EqualFold(manifest::CanonicalPatchID(entry.first), wanted) || text::EqualFold(entry.second.ID, wanted);
  });
}

Status checkCorvanaReceipt(const Index& index) {
  bool found = false;
  for (const auto& [key, record] : index.Patches) {
    if (!manifest::IsCorvana(key) && !manifest::IsCorvana(record.ID)) continue;
    // Fails on a second such receipt, and on a single one whose key and ID differ by more than
    // case.
    if (found || !text::EqualFold(key, record.ID)) return Errorf("ambiguous Corvana receipt at {}", text::Quote(key));
    found = true;
  }
  return {};
}

}  // namespace

bool Record::GivesVersionTo(std::string_view id, std::string_view path, std::string_view sha256) const {
  if (text::IsBlank(Version)) return false;
  // A receipt without a file list is matched by its primary file or its id alone; the hash plays
  // no part.
  if (Files.empty()) return SamePatchPath(PrimaryFile, path) || text::EqualFold(ID, id);
  const auto file = std::ranges::find_if(Files, [&](const FileRecord& f) { return SamePatchPath(f.Path, path); });
  // With a file list the content must match too, so an empty hash vouches for nothing, whatever
  // the path.
  return file != Files.end() && !sha256.empty() && text::EqualFold(file->SHA256, sha256);
}

std::optional<Record> Index::Get(std::string_view id) const {
  const auto entry = findEntry(Patches, id);
  if (entry == Patches.end()) return std::nullopt;
  return entry->second;
}

void Index::Set(Record record) {
  // The old receipt may be filed under the module's other id, where the assignment below would not
  // replace it. Two of them would make ParseIndex refuse the saved index.
  if (manifest::IsCorvana(record.ID)) Remove(record.ID);
  const std::string key = text::Lower(record.ID);
  Patches[key] = std::move(record);
}

void Index::Remove(std::string_view id) {
  if (const auto entry = findEntry(Patches, id); entry != Patches.end()) Patches.erase(entry);
}

std::optional<std::string> Index::VersionFor(std::string_view id, std::string_view path,
                                             std::string_view sha256) const {
  const auto record = Get(id);
  if (!record || !record->GivesVersionTo(id, path, sha256)) return std::nullopt;
  return record->Version;
}

Result<Index> ParseIndex(std::string_view document) {
  Index index = TRY(json::Unmarshal<Index>(document));
  // Schema 0 is taken for the current one, 1. Any other number, such as 2, is an error.
  if (index.SchemaVersion == 0) index.SchemaVersion = Index::CurrentSchema;
  if (index.SchemaVersion != Index::CurrentSchema) return Error("unsupported patch index schema");
  TRY(checkCorvanaReceipt(index));
  return index;
}

}  // namespace velqor::patches
