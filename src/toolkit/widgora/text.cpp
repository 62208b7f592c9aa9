/*
 * Keeps one face for the whole process and remembers sizes and rendered images of texts. The
 * public functions that touch this state take the lock and then work through the unlocked helpers,
 * which rely on it being held. The face is opened on the first measuring, sprite or face request.
 * Images are handed out as shared pointers, so they are painted outside the lock and survive an
 * emptied cache.
 */
#include "toolkit/widgora/text.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "base/text/utf8.h"

namespace velqor::widgora {
namespace {

// A full cache is emptied whole, which bounds it without any bookkeeping.
constexpr size_t MaxMeasures = 8192;
constexpr size_t MaxSprites = 1024;

constexpr trellix::Dimensions CellWithoutFace{7, 13};

// One lock covers it all: the face changes as it is used, too.
struct TextLayer {
  std::mutex Mutex;
  std::shared_ptr<const engine::Face> Face;
  // Called with the lock held, so it must not call back into these functions: the mutex isn't
  // recursive.
  std::shared_ptr<const engine::Face> (*OpenFallback)() = nullptr;
  // The transparent comparison finds a string_view without building a string for it.
  std::map<std::string, trellix::Dimensions, std::less<>> Measures;
  std::map<std::pair<engine::Pixel, std::string>, std::shared_ptr<const engine::Image>> Sprites;

  // Both caches depend on the face and must go with it. Clearing the opener means that installing
  // a null face also cancels a pending fallback.
  void Install(std::shared_ptr<const engine::Face> face) {
    Face = std::move(face);
    OpenFallback = nullptr;
    Measures.clear();
    Sprites.clear();
  }

  const engine::Face* CurrentFace() {
    // Install forgets the opener even if it returned null, so a failed one isn't tried again on
    // every call.
    if (!Face && OpenFallback) Install(OpenFallback());
    return Face.get();
  }
};

TextLayer& layer() {
  static TextLayer shared;
  return shared;
}

trellix::Dimensions measureTextUncached(const engine::Face* face, std::string_view text) {
  engine::Fixed width = 0;
  while (!text.empty()) {
    const char32_t code = text::TakeCharacter(text);
    // Two advances of 7.2 make 16, not 15. Without a face, three characters measure 21 by 13.
    width += engine::ToFixed(face ? engine::Ceil(face->Advance(code)) : CellWithoutFace.Width);
  }
  return {engine::Ceil(width), face ? engine::Ceil(face->Metrics().Height) : CellWithoutFace.Height};
}

std::shared_ptr<const engine::Image> renderSprite(const engine::Face& face, std::string_view text,
                                                  engine::Color color) {
  const auto [width, height] = measureTextUncached(&face, text);
  // Text may have no advance at all, and the image still gets one column.
  auto sprite = engine::Image::TryCreate({std::max(width, 1), height});
  if (!sprite) return nullptr;
  // The text is placed by its baseline, one ascent below the top edge.
  engine::Canvas(*sprite).DrawText(face, text, {0, engine::Ceil(face.Metrics().Ascent)}, color);
  return std::make_shared<engine::Image>(std::move(*sprite));
}

// Returns a copy, since a later call may clear the map. A null sprite is cached like any other, so
// a failed rendering isn't repeated until the cache is emptied.
template <class Cache, class Key, class Make>
auto cached(Cache& cache, size_t limit, const Key& key, Make make) {
  if (const auto hit = cache.find(key); hit != cache.end()) return hit->second;
  if (cache.size() >= limit) cache.clear();
  return cache.emplace(key, make()).first->second;
}

}  // namespace

void SetFont(std::shared_ptr<const engine::Face> face) {
  const std::lock_guard lock(layer().Mutex);
  layer().Install(std::move(face));
}

void SetFallbackFont(std::shared_ptr<const engine::Face> (*open)()) {
  const std::lock_guard lock(layer().Mutex);
  layer().OpenFallback = open;
}

std::shared_ptr<const engine::Face> GetFontFace() {
  const std::lock_guard lock(layer().Mutex);
  return layer().CurrentFace() ? layer().Face : nullptr;
}

trellix::Dimensions MeasureText(std::string_view text) {
  const std::lock_guard lock(layer().Mutex);
  const engine::Face* face = layer().CurrentFace();
  return cached(layer().Measures, MaxMeasures, text, [&] { return measureTextUncached(face, text); });
}

std::shared_ptr<const engine::Image> GetTextSprite(std::string_view text, engine::Color color) {
  if (text.empty()) return nullptr;
  const std::lock_guard lock(layer().Mutex);
  const engine::Face* face = layer().CurrentFace();
  if (!face) return nullptr;
  // The colour is painted into the image, so each colour of a text needs a sprite of its own.
  const std::pair key(engine::ToPixel(color), std::string(text));
  return cached(layer().Sprites, MaxSprites, key, [&] { return renderSprite(*face, text, color); });
}

void DrawTextSprite(engine::Canvas canvas, std::string_view text, engine::Color color, engine::Point topLeft) {
  if (const auto sprite = GetTextSprite(text, color)) canvas.DrawImage(*sprite, topLeft);
}

}  // namespace velqor::widgora
