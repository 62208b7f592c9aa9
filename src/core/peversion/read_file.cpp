#include "base/io/buffered.h"
#include "core/peversion/peversion.h"
#include "platform/files/file.h"

namespace velqor::peversion {

Result<std::string> ReadFile(std::string_view path) { return Read(*io::Buffered(TRY(files::OpenSource(path)))); }

Result<std::string> ReadStringFile(std::string_view path, std::string_view key) {
  return ReadString(*io::Buffered(TRY(files::OpenSource(path))), key);
}

}  // namespace velqor::peversion
