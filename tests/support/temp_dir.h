#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace velqor::support {

// Both throw on failure. Writing makes the file's folders first.
void WriteFile(std::string_view path, std::string_view bytes);
std::string ReadFile(std::string_view path);

// Every file below a folder with its bytes, by its relative path with "/".
using Tree = std::map<std::string, std::string>;
Tree ReadTree(std::string_view dir);

// A real folder, with a blank and non-ASCII letters in its name, that is removed with this object.
class TempDir {
 public:
  TempDir();

  // A folder that another process made, which stays.
  static TempDir Adopt(std::string path) { return TempDir(std::move(path), false); }

  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();

  const std::string& Path() const { return path_; }
  std::string operator/(std::string_view relative) const;

  // Returns the file's full path.
  std::string Write(std::string_view relative, std::string_view bytes) const;

 private:
  TempDir(std::string path, bool owned) : path_(std::move(path)), owned_(owned) {}

  std::string path_;
  bool owned_ = true;
};

// Sets an environment variable, or unsets it, for as long as this object lives.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::optional<std::string>& value);
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv();

 private:
  std::string name_;
  std::string previous_;
};

}  // namespace velqor::support
