#pragma once

#include <memory>
#include <string_view>

#include "engine/canvas.h"
#include "engine/face.h"
#include "toolkit/trellix/geometry.h"

// The kit's one face, with bounded caches of the texts measured and drawn in it. Any thread may call these, as long as
// nothing else uses the face meanwhile.
namespace velqor::widgora {

inline constexpr engine::Color DefaultTextColor = engine::White;

// Installs a face, or none, and empties the caches. Without a face, texts take up room but are not drawn.
void SetFont(std::shared_ptr<const engine::Face> face);

// Has `open` supply the face when one is first needed, unless the kit has one by then.
void SetFallbackFont(std::shared_ptr<const engine::Face> (*open)());

// Falls back on Noto Sans at 16 pixels. Making a UIManager does this; a program that does neither, because it brings a
// face of its own, does not carry the font.
void UseDefaultFont();

std::shared_ptr<const engine::Face> GetFontFace();

// The advances, each rounded up on its own and without kerning, by the line height.
trellix::Dimensions MeasureText(std::string_view text);

// An image of the text, as large as it measures. Null when there is nothing to draw.
std::shared_ptr<const engine::Image> GetTextSprite(std::string_view text, engine::Color color);
void DrawTextSprite(engine::Canvas canvas, std::string_view text, engine::Color color, engine::Point topLeft);

// Sizes labels by the numbers that draw them.
class UITextMeasurer final : public trellix::TextMeasurer {
 public:
  trellix::Dimensions MeasureText(std::string_view text) override { return widgora::MeasureText(text); }
};

}  // namespace velqor::widgora
