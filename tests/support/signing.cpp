/*
 * Turns a signing request into words, a Python method's name and its arguments, and returns the
 * first string of the answer. The first signature starts the bridge that serves them all.
 */
#include "support/signing.h"

#include "support/python_bridge.h"

namespace velqor::support {
namespace {

std::string sign(const std::vector<std::string_view>& words) {
  static PythonBridge bridge;
  return bridge.Call(words).at(0);
}

std::string_view nameOf(Key key) {
  constexpr std::string_view Names[] = {"patch", "launcher", "module"};
  // The names stand in the order of Key, whose value is the index: Launcher is 1.
  return Names[static_cast<int>(key)];
}

}  // namespace

std::string SignJWS(Key key, std::string_view payload, std::string_view header) {
  return sign({"sign_jws", nameOf(key), payload, header});
}

std::string SignFile(Key key, std::string_view bytes) { return sign({"sign_file", nameOf(key), bytes}); }

std::string SignLauncher(std::string_view image, std::string_view version, std::string_view channel,
                         std::string_view claims) {
  return sign({"sign_launcher", image, version, channel, claims});
}

}  // namespace velqor::support
