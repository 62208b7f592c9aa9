#pragma once

#include <string_view>

namespace velqor::support {

// Points this program's import of a Windows function at `replacement`, and returns what it pointed at before. Throws
// when the program does not import the function.
void* ReplaceImport(std::string_view name, void* replacement);

// Replaces a Windows function for all code in this test program, for as long as this object lives. That is how tests
// make the system fail or stay away without a seam in the product:
//
//   BOOL WINAPI refuseMove(LPCWSTR, LPCWSTR, DWORD) { … }
//   const ImportHook hook("MoveFileExW", refuseMove);
template <class Function>
class ImportHook {
 public:
  ImportHook(std::string_view name, Function* replacement)
      : name_(name), original_(ReplaceImport(name, reinterpret_cast<void*>(replacement))) {}
  ImportHook(const ImportHook&) = delete;
  ImportHook& operator=(const ImportHook&) = delete;
  ~ImportHook() { ReplaceImport(name_, original_); }

  Function* Original() const { return reinterpret_cast<Function*>(original_); }

 private:
  std::string_view name_;
  void* original_;
};

}  // namespace velqor::support
