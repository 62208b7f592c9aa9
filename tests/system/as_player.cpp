// as_player PROGRAM: runs it without the administrator's rights that Wine gives to all, and exits as it does.

#include <chrono>

#include "platform/os/os.h"
#include "support/matchers.h"
#include "support/ordinary_user.h"

int main() {
  using namespace velqor;
  const process::Process program = support::StartAsOrdinaryUser({.Path = os::Arguments().at(0)});
  while (!support::Must(program.Wait(std::chrono::hours(1)))) continue;
  return support::Must(program.ExitCode());
}
