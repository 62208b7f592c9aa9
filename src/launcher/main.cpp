#include "app/app.h"
#include "launcher/run.h"
#include "platform/os/os.h"

namespace velqor::launcher {
namespace {

// The window opens here.
Status runInterface(app::App&) { return {}; }

}  // namespace
}  // namespace velqor::launcher

int main() {
  using namespace velqor;
  os::RestrictDLLSearch();
  return launcher::Run(os::Arguments(), launcher::runInterface);
}
