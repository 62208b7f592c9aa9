#pragma once

#include <array>
#include <string_view>

#include "core/patches/format.h"

namespace velqor::game {

// What tells the two games apart.
struct Spec {
  std::string_view ID;
  std::string_view DisplayName;
  std::string_view ExeName;
  std::string_view LoaderName;  // also the name of the default patch folder
  std::string_view LoaderINI;
  std::string_view LoaderLog;
  patches::Format Modules;
};

// Every id but DROSK's (trimmed, in any case) means ORVIK.
const Spec& SpecFor(std::string_view gameID);

// The system DLLs that a loader may stand in for, in order of preference.
inline constexpr std::array<std::string_view, 5> LoaderDLLNames{"version.dll", "ddraw.dll", "winmm.dll", "dinput.dll",
                                                                "wsock32.dll"};

// What the loader's version resource gives as its "ProductName", in any case. Other tools bring DLLs of the same names.
inline constexpr std::string_view LoaderProductName = "Velqor loader";

// Judges the last element of a path, without regard to case.
bool SupportedLoaderDLL(std::string_view name);

}  // namespace velqor::game
