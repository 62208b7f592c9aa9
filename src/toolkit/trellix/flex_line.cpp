/*
 * Lays children out in a row or column. Both entry points turn the children into slots, which
 * carry the lengths through one pass. MeasureLine only adds them up, while LayOutLine shares the
 * free length among flex children, sets each slot's start and finally calculates every child in
 * its slot. A child whose position names a place on the main axis is pinned there and does not
 * flow. One such child switches off the moving alignments for the whole line.
 */
#include "toolkit/trellix/flex_line.h"

#include <algorithm>
#include <ranges>
#include <vector>

namespace velqor::trellix {
namespace {

// One child during one pass. Coordinates have 64 bits, which no number of children can overflow.
struct Slot {
  // Not owned: the caller's list keeps the child alive during the pass.
  Element* Child = nullptr;
  int Weight = 0;       // of a flex child; 0 for the others
  bool Pinned = false;  // placed by its own position instead of flowing
  // Stays 0 for a flex child until distributeFlex gives it a share.
  int Length = 0;
  int CrossLength = 0;
  int64_t Start = 0;

  int64_t End() const { return Start + Length; }
};

bool isPinned(const Position& position, Axis main) {
  using enum PositionType;
  // Center pins on either axis, but the sides only on their own: Left pins in a row and has no
  // such effect in a column.
  if (position.Type == Center) return true;
  if (main == Axis::Horizontal) return position.Type == Left || position.Type == Right;
  return position.Type == Top || position.Type == Bottom;
}

std::vector<Slot> measureSlots(Axis main, std::span<const std::shared_ptr<Element>> children, const Context& context) {
  const Context atOrigin = context.Within({0, 0, context.ParentWidth, context.ParentHeight});
  std::vector<Slot> slots;
  slots.reserve(children.size());
  for (const auto& child : children) {
    const Dimensions measured = child->Measure(atOrigin);
    const Size& size = child->GetSize()[main];
    slots.push_back({.Child = child.get(),
                     .Weight = size.IsFlex() ? size.FlexWeight() : 0,
                     .Pinned = isPinned(child->GetPosition()[main], main),
                     .Length = size.IsFlex() ? 0 : measured[main],
                     .CrossLength = measured[Across(main)]});
  }
  return slots;
}

int64_t usedLength(std::span<const Slot> slots, int gap) {
  // Starting one gap below zero leaves gaps only between slots: three of 50 with a gap of 10 give
  // -10 + 3 * 60 = 170. Pinned slots count too.
  int64_t used = -int64_t{gap};
  for (const Slot& slot : slots) used += int64_t{slot.Length} + gap;
  return used;
}

int64_t freeLength(std::span<const Slot> slots, int gap, int available) {
  // An overfull line has 0 free, never a negative length.
  return std::max(0, Saturate(available - usedLength(slots, gap)));
}

// The last flex child takes what rounding leaves over, so the shares add up.
void distributeFlex(std::span<Slot> slots, int64_t free) {
  int64_t totalWeight = 0;
  for (const Slot& slot : slots) totalWeight += slot.Weight;
  int64_t weightLeft = totalWeight;
  int64_t freeLeft = free;
  for (Slot& slot : slots) {
    if (slot.Weight == 0) continue;
    weightLeft -= slot.Weight;
    // The remaining weight reaches 0 at the last flex child. With 100 free and three weights of 1,
    // the shares are 33, 33 and 34.
    slot.Length = Saturate(weightLeft == 0 ? freeLeft : free * slot.Weight / totalWeight);
    freeLeft -= slot.Length;
  }
}

struct Distribution {
  int64_t Offset = 0;
  int64_t Spacing = 0;
};

Distribution mainAxisAlignment(AlignType align, int64_t free, int64_t count, int gap) {
  switch (align) {
    case AlignType::Center: return {free / 2, gap};
    case AlignType::End: return {free, gap};
    // With 60 free, three children and a gap of 10, Between spaces them 10 + 60 / 2 = 40 apart.
    // Around starts at 60 / 3 / 2 = 10 and spaces them 30 apart. The count is at least 1, as
    // LayOutLine returns early without children.
    case AlignType::Between: return {0, count > 1 ? gap + free / (count - 1) : gap};
    case AlignType::Around: return {free / count / 2, gap + free / count};
    case AlignType::Evenly: return {free / count, gap + free / count};
    default: return {0, gap};
  }
}

int64_t crossAxisOffset(AlignType align, int64_t slack) {
  // The slack is negative for a child larger than the line: 120 centred in 100 starts at -10 and
  // sticks out equally on both sides.
  if (align == AlignType::Center) return slack / 2;
  return align == AlignType::End ? slack : 0;
}

void packForwards(std::span<Slot> slots, int64_t edge, int64_t spacing) {
  for (Slot& slot : slots) {
    if (slot.Pinned) continue;
    slot.Start = edge;
    edge = slot.End() + spacing;
  }
}

// Every move leaves the slot wholly before the obstacle, and it only moves one way: it meets each obstacle once at
// most.
void moveClear(Slot& slot, std::span<const Slot> obstacles, int64_t clearance) {
  const auto overlaps = [&](const Slot& other) { return slot.Start < other.End() && other.Start < slot.End(); };
  for (auto hit = std::ranges::find_if(obstacles, overlaps); hit != obstacles.end();
       hit = std::ranges::find_if(obstacles, overlaps)) {
    // A negative clearance counts as 0, or the slot could still overlap the obstacle and the loop
    // might not end. A slot 30 long that hits an obstacle at 100 with a clearance of 10 moves to
    // 60.
    slot.Start = hit->Start - std::max<int64_t>(clearance, 0) - slot.Length;
  }
}

// Unlike packing forwards, this keeps the flowing children clear of the pinned ones.
void packBackwards(std::span<Slot> slots, int64_t edge, int64_t spacing) {
  std::vector<Slot> occupied;
  // These are copies, so the pinned slots must have their starts before this runs; arrange sees to
  // that.
  std::ranges::copy_if(slots, std::back_inserter(occupied), &Slot::Pinned);
  for (Slot& slot : std::views::reverse(slots)) {
    if (slot.Pinned) continue;
    slot.Start = edge - slot.Length;
    moveClear(slot, occupied, spacing);
    edge = slot.Start - spacing;
  }
}

void arrange(std::span<Slot> slots, const FlexLine& line, int start, int length) {
  for (Slot& slot : slots) {
    if (slot.Pinned) slot.Start = slot.Child->GetPosition()[line.Main].Calculate(start, length, slot.Length);
  }
  // The free length is worked out anew from the final lengths. Where flex children took all of it,
  // 0 is left and the alignment moves nothing.
  const auto [offset, spacing] =
      mainAxisAlignment(line.MainAlign, freeLength(slots, line.Gap, length), std::ssize(slots), line.Gap);
  if (line.Reversed) return packBackwards(slots, start - offset + length, spacing);
  packForwards(slots, start + offset, spacing);
}

void calculateChild(const Slot& slot, const FlexLine& line, const Context& content) {
  const Axis cross = Across(line.Main);
  Axes<int> start;
  start[line.Main] = Saturate(slot.Start);
  start[cross] = Saturate(content.Start(cross) +
                          crossAxisOffset(line.CrossAlign, int64_t{content.Length(cross)} - slot.CrossLength));

  // A percentage refers to the whole line, not to the slot that it already decided.
  Axes<int> room{content.ParentWidth, content.ParentHeight};
  // A child of 50 % in a line of 400 has a slot of 200. Resolved against that slot it would shrink
  // to 100.
  if (!slot.Child->GetSize()[line.Main].IsPercentage()) room[line.Main] = slot.Length;

  Result result = slot.Child->Calculate(content.Within({start.X, start.Y, room.X, room.Y}));
  if (line.CrossAlign != AlignType::Stretch) return;
  (cross == Axis::Horizontal ? result.Width : result.Height) = std::max(0, room[cross]);
  // Calculate has already stored the unstretched rectangle, so the stretched one has to follow it.
  slot.Child->SetResult(result);
}

FlexLine withoutMovingAlignments(FlexLine line) {
  // Auto packs from the edge with the plain gap. Stretch survives below because it resizes
  // children without moving them.
  line.MainAlign = AlignType::Auto;
  if (line.CrossAlign != AlignType::Stretch) line.CrossAlign = AlignType::Auto;
  return line;
}

}  // namespace

Dimensions MeasureLine(const FlexLine& line, std::span<const std::shared_ptr<Element>> children,
                       const Context& context) {
  // An empty line would otherwise measure minus one gap, and std::ranges::max needs at least one
  // slot.
  if (children.empty()) return {};
  const std::vector<Slot> slots = measureSlots(line.Main, children, context);
  Axes<int> size;
  size[line.Main] = Saturate(usedLength(slots, line.Gap));
  size[Across(line.Main)] = std::max(0, std::ranges::max(slots, {}, &Slot::CrossLength).CrossLength);
  return {size.X, size.Y};
}

void LayOutLine(const FlexLine& line, std::span<const std::shared_ptr<Element>> children, const Context& content) {
  if (children.empty()) return;
  std::vector<Slot> slots = measureSlots(line.Main, children, content);
  // Must come before arrange, which places slots by their lengths.
  distributeFlex(slots, freeLength(slots, line.Gap, content.Length(line.Main)));
  const FlexLine rules = std::ranges::any_of(slots, &Slot::Pinned) ? withoutMovingAlignments(line) : line;
  arrange(slots, rules, content.Start(line.Main), content.Length(line.Main));
  for (const Slot& slot : slots) calculateChild(slot, rules, content);
}

}  // namespace velqor::trellix
