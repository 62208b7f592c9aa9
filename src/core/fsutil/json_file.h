#pragma once

#include <string_view>

#include "base/json/json.h"
#include "core/fsutil/files.h"

namespace velqor::fsutil {

// Stores a record as indented JSON with a final line feed.
template <class Record>
Status WriteJSONAtomic(std::string_view path, const Record& record, std::string_view temporaryInfix = ".tmp-") {
  return AtomicWriteFile(path, json::Marshal(record, json::Layout::Indented) + '\n', temporaryInfix);
}

}  // namespace velqor::fsutil
