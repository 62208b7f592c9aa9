#pragma once

#include <functional>
#include <span>
#include <string_view>

namespace velqor::ui::documents {

enum class Change { None, Removed, Added };

using Lines = std::span<const std::string_view>;
using DiffSink = std::function<void(std::string_view line, Change change)>;

// Hands over the lines of both texts, with as few changes as possible and an old line before the one that replaces it.
// When too much lies between the first change and the last, all of that counts as removed and then added.
void DiffLines(Lines before, Lines after, const DiffSink& emit);

}  // namespace velqor::ui::documents
