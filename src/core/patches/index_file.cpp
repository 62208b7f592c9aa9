/*
 * Loads and saves the index on disk; what is loaded passes the checks of ParseIndex.
 */
#include "core/fsutil/json_file.h"
#include "core/patches/index_json.h"
#include "platform/files/files.h"

namespace velqor::patches {

Result<Index> LoadIndex(std::string_view path) {
  const auto document = files::ReadAll(path);
  if (document.Is(io::ErrNotExist)) return Index{};
  if (!document) return document.error();
  return ParseIndex(*document);
}

Status Index::Save(std::string_view path, std::string_view temporaryInfix) const {
  // The temporary Index takes CurrentSchema from its default member value, so 0 is not written and
  // this const object stays as it is.
  return fsutil::WriteJSONAtomic(path, SchemaVersion == 0 ? Index{.Patches = Patches} : *this, temporaryInfix);
}

}  // namespace velqor::patches
