// A file of its own, so that the font is linked only into programs that ask for it.

#include "engine/builtin_fonts.h"
#include "toolkit/widgora/text.h"

namespace velqor::widgora {

void UseDefaultFont() {
  SetFallbackFont([]() -> std::shared_ptr<const engine::Face> {
    constexpr int DefaultSize = 16;
    const auto font = engine::Font::Parse(engine::NotoSans);
    return font ? std::make_shared<engine::Face>(*font, DefaultSize) : nullptr;
  });
}

}  // namespace velqor::widgora
