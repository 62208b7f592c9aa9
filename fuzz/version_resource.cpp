#include "base/text/text.h"
#include "base/text/utf8.h"
#include "core/peversion/peversion.h"
#include "core/peversion/version_info.h"
#include "fuzz.h"

namespace velqor {

// The input is a whole DLL, or only its version resource.
void fuzz::Try(std::string_view input) {
  for (const auto& version : {peversion::Read(io::MemorySource(input)), peversion::ParseVersionInfo(input)}) {
    if (version) Require(!text::IsBlank(*version) && text::IsValidUTF8(*version));
  }
}

}  // namespace velqor
