// Writes its arguments, then its input, and exits with the number of its arguments.
#include "base/io/io.h"
#include "base/text/text.h"
#include "platform/os/os.h"

int main() {
  using namespace velqor;
  const auto arguments = os::Arguments();
  auto stream = os::StandardInput();
  const auto input = io::ReadAll(*stream, io::MiB);
  Ignore(os::StandardOutput()->Write(text::Join(arguments, "|") + '\n' + input.value_or("?")));
  return static_cast<int>(arguments.size());
}
