#include "fuzz.h"
#include "ui/branding/artwork.h"
#include "ui/branding/dib.h"
#include "ui/branding/icon_resource.h"

namespace velqor {

// The input is a whole program, or only one bitmap of an icon.
void fuzz::Try(std::string_view input) {
  using namespace ui::branding;
  const auto icon = input.starts_with("MZ") ? ExtractExecutableIcon(io::MemorySource(input)) : DecodeDIB(input);
  if (!icon) return;
  Require(!icon->Empty() && icon->Width() <= MaxIconSide && icon->Height() <= MaxIconSide);
  Require(Resize(*icon, 8).Width() == 8);
}

}  // namespace velqor
