#pragma once

#include <cstdint>
#include <string_view>

#include "base/errors/result.h"
#include "base/io/io.h"

// The proof that a file is a launcher build of this project. A file that fails must not be offered, staged or run.
namespace velqor::updatesig {

// The names that release statements and the release index use.
inline constexpr std::string_view LauncherProduct = "zentrik";
inline constexpr std::string_view WindowsPlatform = "windows";
inline constexpr std::string_view Architecture386 = "386";
inline constexpr std::string_view ArchitectureAMD64 = "amd64";

inline constexpr int64_t MaxLauncherSize = 32 * io::MiB;

struct ExpectedBuild {
  std::string_view Version;
  std::string_view Channel = {};  // empty accepts either channel
  std::string_view Architecture = Architecture386;
};

// The file must be signed with the launcher key.
Status VerifyLauncherFile(std::string_view path);
Status VerifyLauncherBytes(std::string_view file);

// The signature, the embedded release statement and the executable's own headers must all agree with `expected`. The
// file is read once, so all three judge the same bytes.
Status VerifyLauncherRelease(std::string_view path, const ExpectedBuild& expected);
Status VerifyLauncherReleaseBytes(std::string_view file, const ExpectedBuild& expected);

// Architecture386 or ArchitectureAMD64, for a well-formed Windows application.
Result<std::string_view> LauncherArchitecture(const io::Source& file);

// Fails in a build that has no id for the launcher key.
Status CheckLauncherKeyID();

}  // namespace velqor::updatesig
