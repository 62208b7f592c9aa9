#pragma once

#include <string>
#include <string_view>

// Signs with the development keys through tools/signing.py, on Linux too.
namespace velqor::support {

enum class Key { Patch, Launcher, Module };

// A compact JWS of any payload. An empty header stands for the proper one: RS256 and the key's id.
std::string SignJWS(Key key, std::string_view payload, std::string_view header = {});

// The bytes followed by their signature and its QVSG trailer.
std::string SignFile(Key key, std::string_view bytes);

// A launcher image with its release statement and signature. `claims` is a JSON object whose members replace those of
// the statement; a null removes one.
std::string SignLauncher(std::string_view image, std::string_view version, std::string_view channel = "stable",
                         std::string_view claims = "{}");

}  // namespace velqor::support
