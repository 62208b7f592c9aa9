/*
 * Restricts the DLL search before anything else in main runs.
 */
#include "launcher/run.h"
#include "platform/os/os.h"
#include "ui/shell/run.h"

int main() {
  using namespace velqor;
  os::RestrictDLLSearch();
  return launcher::Run(os::Arguments(), ui::Prepare);
}
