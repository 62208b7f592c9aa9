#include "platform/os/os.h"

int main() { velqor::os::RestrictDLLSearch(); }
