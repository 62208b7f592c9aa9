#pragma once

#include <string_view>
#include <vector>

#include "base/errors/result.h"
#include "update/updater/archive_plan.h"

// A loader package holds the loader under each proxy name that it offers, in the folder "loaders", and may hold a
// version file and an INI file at its root.
namespace velqor::updater {

inline constexpr NamedError ErrLoaderListMismatch{"loader archive contents do not match the manifest file list"};

// Verifies every file of the package against the release's list, and picks what is installed: the DLL named `dllName`,
// then the version file if there is one.
Result<std::vector<Target>> validateLoaderArchive(zip::Archive& archive, const manifest::LoaderUpdate& release,
                                                  std::string_view dllName);

}  // namespace velqor::updater
