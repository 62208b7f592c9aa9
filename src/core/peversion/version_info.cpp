#include "core/peversion/version_info.h"

#include <algorithm>
#include <vector>

#include "base/io/io.h"
#include "base/text/text.h"
#include "base/text/utf8.h"

namespace velqor::peversion {
namespace {

using io::U16;

constexpr size_t BlockHeaderSize = 6;
constexpr size_t FixedInfoSize = 52;
constexpr uint16_t BinaryType = 0;
constexpr uint16_t TextType = 1;

struct Block {
  std::string Key;
  uint16_t Type = 0;
  std::string_view Value;
  size_t Children = 0;
  size_t End = 0;
};

size_t aligned(size_t place) { return (place + 3) / 4 * 4; }

// The bytes before the first zero unit; all whole units when there is none.
std::string_view beforeZero(std::string_view utf16) {
  size_t size = 0;
  while (size + 2 <= utf16.size() && U16(utf16, size) != 0) size += 2;
  return utf16.substr(0, size);
}

Result<Block> parseBlock(std::string_view data, size_t place, size_t limit) {
  if (place + BlockHeaderSize > limit) return Error("truncated VERSIONINFO block");
  const size_t length = U16(data, place);
  const size_t end = place + length;
  if (length < BlockHeaderSize || end > limit) return Error("invalid VERSIONINFO block length");

  const std::string_view key = beforeZero(data.substr(place + BlockHeaderSize, length - BlockHeaderSize));
  const size_t keyEnd = place + BlockHeaderSize + key.size() + 2;
  if (keyEnd > end) return Error("unterminated VERSIONINFO key");

  const uint16_t type = U16(data, place + 4);
  const size_t value = aligned(keyEnd);
  const size_t valueSize = U16(data, place + 2) * (type == TextType ? 2u : 1u);
  if (value + valueSize > end) return Error("invalid VERSIONINFO value length");
  return Block{text::FromUTF16LE(key), type, data.substr(value, valueSize), aligned(value + valueSize), end};
}

bool hasFixedInfo(const Block& block) {
  return text::EqualFold(block.Key, "VS_VERSION_INFO") && block.Type == BinaryType &&
         block.Value.size() >= FixedInfoSize;
}

// A table of strings is named after its language and code page, as in "040904B0".
bool holdsStrings(const Block& block) {
  return text::EqualFold(block.Key, "StringFileInfo") ||
         (block.Key.size() == 8 && std::ranges::all_of(block.Key, text::IsHexDigit));
}

std::string fixedVersion(std::string_view info) {
  if (io::LittleEndian<uint64_t>(info, 8) == 0) return {};
  return fmt::format("{}.{}.{}.{}", U16(info, 10), U16(info, 8), U16(info, 14), U16(info, 12));
}

// The last text of that key wins.
void takeString(const Block& block, std::string_view key, std::string& value) {
  if (block.Type == TextType && text::EqualFold(block.Key, key)) {
    value = text::Trim(text::FromUTF16LE(beforeZero(block.Value)));
  }
}

void takeVersion(const Block& block, std::string& version) {
  if (hasFixedInfo(block) && version.empty()) version = fixedVersion(block.Value);
  takeString(block, "FileVersion", version);
}

// Shows `visit` each block that matters, in the order of the data. Blocks can nest thousands deep, so the walk keeps a
// stack of its own.
template <class Visit>
Status walkBlocks(std::string_view data, Visit visit) {
  std::vector<size_t> parentEnds;
  size_t place = 0;
  do {
    const Block block = TRY(parseBlock(data, place, parentEnds.empty() ? data.size() : parentEnds.back()));
    visit(block);
    parentEnds.push_back(block.End);
    place = hasFixedInfo(block) || holdsStrings(block) ? block.Children : block.End;
    while (!parentEnds.empty() && (place + 2 > parentEnds.back() || U16(data, place) == 0)) {
      place = aligned(parentEnds.back());
      parentEnds.pop_back();
    }
  } while (!parentEnds.empty());
  return {};
}

}  // namespace

Result<std::string> ParseVersionInfo(std::string_view data) {
  std::string version;
  TRY(walkBlocks(data, [&](const Block& block) { takeVersion(block, version); }));
  if (version.empty()) return Error("VERSIONINFO has no FileVersion");
  return version;
}

Result<std::string> ParseVersionString(std::string_view data, std::string_view key) {
  std::string value;
  TRY(walkBlocks(data, [&](const Block& block) { takeString(block, key, value); }));
  return value;
}

}  // namespace velqor::peversion
