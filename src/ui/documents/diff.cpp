/*
 * Trims the lines that both texts start and end with, then aligns the middle through a table of
 * common-line counts. CommonLines fills that table from the end, so diffMiddle can walk forwards
 * and choose the better step at each pair. Lines go straight to the sink, in order.
 */
#include "ui/documents/diff.h"

#include <algorithm>
#include <cstdint>
#include <ranges>
#include <unordered_map>
#include <vector>

namespace velqor::ui::documents {
namespace {

constexpr size_t MostTableCells = 1 << 20;

// How many lines the two texts have in common, from any pair of lines on.
class CommonLines {
 public:
  CommonLines(Lines before, Lines after) : stride_(after.size() + 1), counts_((before.size() + 1) * stride_) {
    number(before, after);
    for (size_t i = before.size(); i-- > 0;) {
      for (size_t j = after.size(); j-- > 0;) {
        // A cell needs its neighbours at i + 1 and j + 1, hence the backward loops; the extra last
        // row and column stay zero.
        counts_[i * stride_ + j] = Equal(i, j) ? From(i + 1, j + 1) + 1 : std::max(From(i + 1, j), From(i, j + 1));
      }
    }
  }

  bool Equal(size_t i, size_t j) const { return before_[i] == after_[j]; }
  uint32_t From(size_t i, size_t j) const { return counts_[i * stride_ + j]; }

 private:
  // Equal lines get equal numbers, so that long lines cost no more to compare than short ones.
  void number(Lines before, Lines after) {
    std::unordered_map<std::string_view, size_t> numbers;
    for (const std::string_view line : before) {
      // Numbers start at 1, leaving 0 for lines found only in `after`: a, b, a against b, c gives
      // 1, 2, 1 and 2, 0.
      before_.push_back(numbers.try_emplace(line, before_.size() + 1).first->second);
    }
    for (const std::string_view line : after) {
      const auto known = numbers.find(line);
      after_.push_back(known != numbers.end() ? known->second : 0);
    }
  }

  // Must stay declared before counts_, whose size is computed from it.
  size_t stride_;
  std::vector<uint32_t> counts_;
  std::vector<size_t> before_;
  std::vector<size_t> after_;
};

void emitAll(Lines lines, Change change, const DiffSink& emit) {
  for (const std::string_view line : lines) emit(line, change);
}

void diffMiddle(Lines before, Lines after, const DiffSink& emit) {
  size_t i = 0;
  size_t j = 0;
  // Dividing keeps the product from overflowing. 1023 lines on each side make 1024 * 1024 cells,
  // which just fits.
  if (!before.empty() && !after.empty() && before.size() + 1 <= MostTableCells / (after.size() + 1)) {
    const CommonLines common(before, after);
    while (i < before.size() && j < after.size()) {
      if (common.Equal(i, j)) {
        emit(before[i++], Change::None);
        ++j;
      } else if (common.From(i + 1, j) >= common.From(i, j + 1)) {
        // A tie lands here, which puts the old line before its replacement.
        emit(before[i++], Change::Removed);
      } else {
        emit(after[j++], Change::Added);
      }
    }
  }
  emitAll(before.subspan(i), Change::Removed, emit);
  emitAll(after.subspan(j), Change::Added, emit);
}

size_t commonStart(const auto& a, const auto& b) {
  return static_cast<size_t>(std::ranges::mismatch(a, b).in1 - a.begin());
}

}  // namespace

void DiffLines(Lines before, Lines after, const DiffSink& emit) {
  const size_t head = commonStart(before, after);
  emitAll(before.first(head), Change::None, emit);
  before = before.subspan(head);
  after = after.subspan(head);

  // Searches only what the head left, so no line counts twice: a, a against a gives head 1, tail
  // 0.
  const size_t tail = commonStart(std::views::reverse(before), std::views::reverse(after));
  diffMiddle(before.first(before.size() - tail), after.first(after.size() - tail), emit);
  emitAll(before.last(tail), Change::None, emit);
}

}  // namespace velqor::ui::documents
