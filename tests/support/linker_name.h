#pragma once

// A symbol as the Windows linker spells it, for an asm label that takes part in --wrap.
#ifdef _WIN64
#define LINKER_NAME(name) name
#else
#define LINKER_NAME(name) "_" name
#endif
