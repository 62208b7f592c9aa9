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

}  // namespace velqor::win
