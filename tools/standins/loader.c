// A loader that loads nothing. The launcher only ever reads its version.
__declspec(dllexport) int LoadPatches(void) { return 0; }
