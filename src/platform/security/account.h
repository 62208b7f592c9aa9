#pragma once

#include <string>

#include "base/errors/result.h"
#include "platform/process/process.h"

namespace velqor::security {

// A security identifier: the name by which Windows knows a user or a group.
class SID {
 public:
  static Result<SID> Copy(void* native);

  // The form "S-1-5-…".
  Result<std::string> String() const;

  bool operator==(const SID& other) const;

 private:
  explicit SID(std::string bytes) : bytes_(std::move(bytes)) {}

  void* native() const { return const_cast<char*>(bytes_.data()); }

  std::string bytes_;
};

// Whom a process runs as.
struct Account {
  SID User;
  bool Elevated = false;
  bool Service = false;        // the user is LocalSystem, LocalService or NetworkService
  bool Administrator = false;  // the Administrators group is enabled, not merely there to be denied
};

Result<Account> AccountOf(const process::Process& process);

}  // namespace velqor::security
