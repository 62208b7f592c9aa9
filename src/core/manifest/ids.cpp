#include "core/manifest/ids.h"

#include <algorithm>

#include "base/text/text.h"

namespace velqor::manifest {

Result<std::string_view> NormalizeChannel(std::string_view name) {
  const std::string channel = text::Lower(text::Trim(name));
  if (channel.empty() || channel == StableChannel) return StableChannel;
  if (channel == BetaChannel) return BetaChannel;
  return Errorf("unsupported channel {}", text::Quote(name));
}

bool ValidPatchID(std::string_view id) {
  const auto allowed = [](char c) { return text::IsAlphanumeric(c) || c == '.' || c == '_' || c == '-'; };
  return !id.empty() && id.size() <= MaxPatchIDSize && text::IsAlphanumeric(id.front()) &&
         std::ranges::all_of(id, allowed);
}

bool IsCorvana(std::string_view id) {
  const auto is = [&](std::string_view lower) { return std::ranges::equal(id, lower, {}, text::LowerASCII); };
  return is(CorvanaID) || is("corvana.parameters");
}

std::string CanonicalPatchID(std::string_view id) { return std::string(IsCorvana(id) ? CorvanaID : id); }

}  // namespace velqor::manifest
