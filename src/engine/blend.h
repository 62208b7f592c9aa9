#pragma once

#include <cstdint>

#include "engine/color.h"
#include "engine/geometry.h"

// The inner loops of all drawing. Nothing here clips.
namespace velqor::engine {

// The top-left corner of a rectangle of values, and the distance from each of its rows to the next.
template <class Value>
struct Rows {
  Value* First;
  int Stride;
};

void BlendColor(Rows<Pixel> target, Size size, Pixel color);
void BlendPixels(Rows<Pixel> target, Size size, Rows<const Pixel> source);

// Lays the colour over each pixel as far as the mask covers it.
void BlendMask(Rows<Pixel> target, Size size, Pixel color, Rows<const uint8_t> mask);

}  // namespace velqor::engine
