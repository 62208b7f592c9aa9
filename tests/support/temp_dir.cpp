/*
 * Gives tests real files and folders, and changes of the environment that undo themselves. Reading
 * and writing go through Must, while the removal of a folder hands its outcome to Ignore.
 */
#include "support/temp_dir.h"

#include <windows.h>

#include "base/path/path.h"
#include "platform/files/files.h"
#include "platform/os/os.h"
#include "platform/win/win.h"
#include "support/matchers.h"

namespace velqor::support {
namespace {

void collect(const std::string& dir, const std::string& prefix, Tree& tree) {
  for (const files::DirEntry& entry : Must(files::ReadDir(dir))) {
    const std::string full = path::Join(dir, entry.Name);
    if (entry.IsDir()) {
      // The prefix grows with the depth, so b.txt in folder a gets the key "a/b.txt". An empty
      // folder leaves no trace in the tree.
      collect(full, prefix + entry.Name + '/', tree);
    } else {
      tree[prefix + entry.Name] = ReadFile(full);
    }
  }
}

// An empty value unsets the variable.
void setEnv(const std::string& name, const std::string& value) {
  SetEnvironmentVariableW(win::Widen(name).c_str(), value.empty() ? nullptr : win::Widen(value).c_str());
}

}  // namespace

void WriteFile(std::string_view path, std::string_view bytes) {
  Must(files::MkdirAll(path::Dir(path)));
  Must(Must(files::File::Create(path)).Write(bytes));
}

std::string ReadFile(std::string_view path) { return Must(files::ReadAll(path)); }

Tree ReadTree(std::string_view dir) {
  Tree tree;
  collect(std::string(dir), "", tree);
  return tree;
}

TempDir::TempDir() : path_(Must(files::MkdirTemp(os::Getenv("TEMP"), "Гонки ü "))) {}

TempDir::~TempDir() {
  if (owned_) Ignore(files::RemoveAll(path_));
}

std::string TempDir::operator/(std::string_view relative) const { return path::Join(path_, relative); }

std::string TempDir::Write(std::string_view relative, std::string_view bytes) const {
  WriteFile(*this / relative, bytes);
  return *this / relative;
}

// previous_ is read by name_, which is declared first and so is ready, and before the body changes
// the variable.
ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)), previous_(os::Getenv(name_)) {
  setEnv(name_, value.value_or(""));
}

// Scopes of the same variable must end in the reverse order of their start, or the wrong value
// would remain.
ScopedEnv::~ScopedEnv() { setEnv(name_, previous_); }

}  // namespace velqor::support
