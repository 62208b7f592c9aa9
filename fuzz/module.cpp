#include "core/qvp/module.h"

#include "base/io/buffered.h"
#include "base/text/text.h"
#include "base/text/utf8.h"
#include "fuzz.h"

namespace velqor {

void fuzz::Try(std::string_view input) {
  const auto image = qvp::Image::Parse(io::Buffered(std::make_unique<io::MemorySource>(input)));
  if (!image) return;
  const auto declared = qvp::ReadManifest(*image);
  if (!declared) return;

  Require(declared->ABI == 3 ? manifest::ValidPatchID(declared->ID) : !text::IsBlank(declared->ID));
  for (const std::string& shown : {declared->Name, declared->Version, declared->Description}) {
    Require(text::IsValidUTF8(shown));
  }
}

}  // namespace velqor
