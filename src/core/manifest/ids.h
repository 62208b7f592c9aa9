#pragma once

#include <string>
#include <string_view>

#include "base/errors/result.h"

// The names by which catalogs, modules and the configuration refer to things.
namespace velqor::manifest {

inline constexpr std::string_view OrvikGame = "orvik";
inline constexpr std::string_view DroskGame = "drosk";
constexpr bool IsGame(std::string_view id) { return id == OrvikGame || id == DroskGame; }

inline constexpr std::string_view StableChannel = "stable";
inline constexpr std::string_view BetaChannel = "beta";
constexpr bool IsChannel(std::string_view name) { return name == StableChannel || name == BetaChannel; }

// One of the two channels, from a name in any case and with blanks around it. A blank name means stable.
Result<std::string_view> NormalizeChannel(std::string_view name);

inline constexpr size_t MaxPatchIDSize = 64;

// A letter or digit, then letters, digits, ".", "_" and "-".
bool ValidPatchID(std::string_view id);

// The special gameplay module, which is also known as "corvana.parameters".
inline constexpr std::string_view CorvanaID = "corvana";
bool IsCorvana(std::string_view id);

// CorvanaID for either id of the special module in any case; any other id unchanged.
std::string CanonicalPatchID(std::string_view id);

}  // namespace velqor::manifest
