#pragma once

#include <string_view>

// Absolute folders, written as this program opens them: on Windows, on Wine's drive Z:.
namespace velqor::support {

// The root of the checkout.
extern const std::string_view SourceDir;

// The build folder. Programs and fixture DLLs are in its "bin".
extern const std::string_view BuildDir;

// The throw-away keys that development builds trust: patch, launcher and module, each as .key (private) and .pem.
extern const std::string_view KeysDir;

}  // namespace velqor::support
