#pragma once

#include <optional>
#include <string_view>

#include "base/errors/result.h"
#include "platform/files/file.h"
#include "platform/security/account.h"
#include "platform/win/handle.h"

namespace velqor::security {

// A security descriptor: who owns an object, and the access list (DACL) that says who may do what with it.
class Descriptor {
 public:
  // From the security descriptor definition language, as in "D:P(A;;GA;;;SY)".
  static Result<Descriptor> Parse(std::string_view sddl);

  // The owner and the access list of an open file or folder.
  static Result<Descriptor> Of(const files::File& file);

  void* Native() const { return native_.get(); }

  bool IsValid() const;

  // None when there is no owner, or it cannot be read.
  std::optional<SID> Owner() const;

  // The bytes of the access list, as many as its header states. They live as long as this descriptor. None when the
  // list is absent or null, or cannot be read.
  std::optional<std::string_view> DACL() const;

  // Whether the access list is known to inherit nothing from the parent.
  bool IsProtected() const;

 private:
  explicit Descriptor(void* native) : native_(native) {}

  win::LocalMemory native_;
};

// Makes a folder that did not exist, gives it its descriptor and opens it in a single step, so that there is no moment
// in which others could enter or exchange it. `path` is absolute and clean. While it is open, the folder cannot be
// renamed or removed.
Result<files::File> Mkdir(std::string_view path, const Descriptor& descriptor);

}  // namespace velqor::security
