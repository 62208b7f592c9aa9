#pragma once

#include <memory>

namespace velqor::win {

struct HandleCloser {
  void operator()(void* handle) const;
};

// The one owner of a kernel handle.
using Handle = std::unique_ptr<void, HandleCloser>;

// Takes over what a system call returned. Both ways of saying "no handle" give an empty owner.
Handle Adopt(void* handle);

struct LocalFreer {
  void operator()(void* memory) const;
};

// The one owner of memory that a system call allocated for LocalFree.
using LocalMemory = std::unique_ptr<void, LocalFreer>;

}  // namespace velqor::win
