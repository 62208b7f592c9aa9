#include "core/manifest/manifest.h"

#include <algorithm>

#include "base/text/text.h"
#include "core/manifest/manifest_json.h"

namespace velqor::manifest {
namespace {

bool sees(std::string_view channel, std::string_view entryChannel) {
  return channel == BetaChannel || entryChannel.empty() || entryChannel == StableChannel;
}

}  // namespace

Status Dependency::UnmarshalJSON(const json::Value& value) {
  *this = {.ID = std::string(value.Text()), .Required = true};
  return value.If<std::string>() ? Status{} : json::DecodeMembers(value, *this);
}

Result<std::vector<const Patch*>> Manifest::FilterChannel(std::string_view channel) const {
  const std::string_view wanted = TRY(NormalizeChannel(channel));
  std::vector<const Patch*> visible;
  for (const Patch& patch : Patches) {
    if (sees(wanted, patch.Channel)) visible.push_back(&patch);
  }
  return visible;
}

Result<const LoaderUpdate*> Manifest::LoaderForChannel(std::string_view channel) const {
  if (!Loader) return nullptr;
  return sees(TRY(NormalizeChannel(channel)), Loader->Channel) ? &*Loader : nullptr;
}

const Patch* Manifest::Find(std::string_view id) const {
  const auto entry = std::ranges::find_if(Patches, [&](const Patch& patch) { return text::EqualFold(patch.ID, id); });
  return entry == Patches.end() ? nullptr : &*entry;
}

Result<Manifest> Parse(std::string_view document) {
  Manifest catalog = TRY(json::Unmarshal<Manifest>(document), "parse manifest");
  TRY(catalog.Validate());
  return catalog;
}

}  // namespace velqor::manifest
