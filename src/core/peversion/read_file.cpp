#include "base/io/buffered.h"
#include "core/peversion/peversion.h"
#include "platform/files/file.h"

namespace velqor::peversion {

Result<std::string> ReadFile(std::string_view path) { return Read(*io::Buffered(TRY(files::OpenSource(path)))); }

}  // namespace velqor::peversion
