#include "core/manifest/version.h"

#include <algorithm>

#include "base/calendar/calendar.h"
#include "base/text/text.h"

namespace velqor::manifest {
namespace {

using text::Quote;

int sign(std::strong_ordering order) { return order < 0 ? -1 : order > 0; }

// Numbers order by value and before words, words by their bytes.
std::strong_ordering compareIdentifier(std::string_view a, std::string_view b) {
  const auto numberA = text::ParseUnsigned(a);
  const auto numberB = text::ParseUnsigned(b);
  if (numberA && numberB) return *numberA <=> *numberB;
  if (numberA || numberB) return numberA ? std::strong_ordering::less : std::strong_ordering::greater;
  return a <=> b;
}

// Removes the first separator with all that follows it, and gives what followed.
std::optional<std::string_view> cutTail(std::string_view& rest, std::string_view separator) {
  const auto parts = text::Cut(rest, separator);
  if (!parts) return std::nullopt;
  rest = parts->first;
  return parts->second;
}

// Whether the text is dot-separated pieces, none of them empty, of allowed characters.
bool isDotted(std::string_view part, bool (*allowed)(char)) {
  return std::ranges::all_of(text::Split(part, '.'), [&](std::string_view piece) {
    return !piece.empty() && std::ranges::all_of(piece, allowed);
  });
}

bool hasStrictSyntax(std::string_view rest) {
  const auto isIdentifier = [](char c) { return text::IsAlphanumeric(c) || c == '-'; };
  if (rest.starts_with('v') || rest.starts_with('V')) rest.remove_prefix(1);
  const auto build = cutTail(rest, "+");
  const auto prerelease = cutTail(rest, "-");
  return isDotted(rest, text::IsDigit) && (!prerelease || isDotted(*prerelease, isIdentifier)) &&
         (!build || isDotted(*build, isIdentifier));
}

}  // namespace

int Version::Compare(const Version& other) const {
  if (core_ != other.core_) return sign(core_ <=> other.core_);
  if (IsPrerelease() != other.IsPrerelease()) return IsPrerelease() ? -1 : 1;
  return sign(std::lexicographical_compare_three_way(prerelease_.begin(), prerelease_.end(), other.prerelease_.begin(),
                                                     other.prerelease_.end(), compareIdentifier));
}

std::string Version::String() const {
  std::string written = std::to_string(core_[0]);
  for (size_t i = 1; i < coreSize_; ++i) written += "." + std::to_string(core_[i]);
  return IsPrerelease() ? written + "-" + text::Join(prerelease_, ".") : written;
}

Status Version::readCore(std::string_view core, std::string_view written) {
  if (core.empty()) return Errorf("invalid version {}", Quote(written));
  if (std::cmp_greater_equal(std::ranges::count(core, '.'), core_.size())) {
    return Errorf("version has too many components: {}", Quote(written));
  }
  for (const std::string_view piece : text::Split(core, '.')) {
    if (piece.empty()) return Errorf("empty component in {}", Quote(written));
    const auto number = text::ParseUnsigned(piece);
    if (!number) return Errorf("invalid numeric component {} in {}", Quote(piece), Quote(written));
    core_[coreSize_++] = *number;
  }
  return {};
}

Result<Version> ParseVersion(std::string_view written) {
  std::string_view rest = text::TrimPrefix(text::TrimPrefix(text::Trim(written), "v"), "V");
  if (rest.empty()) return Error("empty version");
  if (cutTail(rest, "+") == "") return Errorf("empty build metadata in {}", Quote(written));
  const auto prerelease = cutTail(rest, "-");
  if (prerelease == "") return Errorf("empty prerelease in {}", Quote(written));

  Version version;
  TRY(version.readCore(rest, written));
  if (!prerelease) return version;
  for (const std::string_view identifier : text::Split(*prerelease, '.')) {
    if (identifier.empty()) return Errorf("empty prerelease component in {}", Quote(written));
    version.prerelease_.emplace_back(identifier);
  }
  return version;
}

bool Valid(std::string_view written) { return ParseVersion(written).has_value(); }

Result<Version> ParseLauncherVersion(std::string_view written) {
  if (written.size() > MaxVersionSize || !hasStrictSyntax(written)) return Error("invalid launcher version");
  return ParseVersion(written);
}

bool ValidLoaderDate(std::string_view written) {
  const std::string_view digits = text::TrimPrefix(written, "v");
  const auto number = text::ParseUnsigned(digits);
  if (digits.size() != 8 || !number) return false;
  const int date = static_cast<int>(*number);
  const int year = date / 10'000;
  return year != 0 && calendar::ValidDate(year, date / 100 % 100, date % 100);
}

Result<int> Compare(std::string_view a, std::string_view b) {
  const Version first = TRY(ParseVersion(a));
  return first.Compare(TRY(ParseVersion(b)));
}

Result<bool> IsNewer(std::string_view installed, std::string_view candidate) {
  const std::string_view trimmed = text::Trim(installed);
  if (trimmed.empty() || text::EqualFold(trimmed, "unknown")) return Error("installed version is unknown");
  return TRY(Compare(installed, candidate)) < 0;
}

}  // namespace velqor::manifest
