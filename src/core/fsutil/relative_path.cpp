/*
 * Checks and cleans a relative path purely as text. The raw text is tested first, then cleaned,
 * and last the cleaned path and its elements are judged, so "a/../b" passes as "b" while
 * "a/../../b" is refused.
 */
#include <algorithm>
#include <array>

#include "base/path/path.h"
#include "base/text/text.h"
#include "core/fsutil/paths.h"

namespace velqor::fsutil {
namespace {

constexpr std::array<std::string_view, 5> Devices{"CON", "PRN", "AUX", "NUL", "CLOCK$"};

// Windows drops a final dot or blank from a name, and takes the name of a device for the device, whatever its
// extension.
bool isReservedWindowsName(std::string_view element) {
  if (element.empty() || element.ends_with('.') || element.ends_with(' ')) return true;
  // The stem ends at the first dot, so "nul.tar.gz" gives "NUL"; without a dot it is the whole
  // name.
  const std::string stem = text::Upper(element.substr(0, element.find('.')));
  if (std::ranges::find(Devices, stem) != Devices.end()) return true;
  // "COM1" to "COM9" match, "COM0" does not, and neither does "COM10", whose stem has five
  // characters.
  return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '1' && stem[3] <= '9';
}

Error refusal(std::string_view reason, std::string_view culprit) {
  return Errorf("{}: {} {}", ErrUnsafePath, reason, text::Quote(culprit));
}

}  // namespace

Result<std::string> CleanRelativePath(std::string_view relative) {
  if (relative.empty()) return Errorf("{}: empty path", ErrUnsafePath);
  if (relative.contains('\0')) return Errorf("{}: NUL byte", ErrUnsafePath);

  const std::string slashed = path::ToSlash(relative);
  if (slashed.starts_with('/')) return refusal("absolute path", slashed);
  if (slashed.size() >= 2 && slashed[1] == ':') return refusal("drive-qualified path", slashed);
  if (slashed.contains(':')) return refusal("colon in path", slashed);

  std::string cleaned = path::CleanSlashed(slashed);
  // "." and ".." would fail the element test below too, since they end in a dot, but with a less
  // fitting reason.
  if (cleaned == "." || cleaned == ".." || cleaned.starts_with("../")) return refusal("path traversal", slashed);
  for (const std::string_view element : text::Split(cleaned, '/')) {
    if (isReservedWindowsName(element)) return refusal("reserved name", element);
  }
  return cleaned;
}

}  // namespace velqor::fsutil
