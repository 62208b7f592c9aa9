// load_dlls NAME...: loads them as a program does that leaves the DLL search as Windows set it.

#include <windows.h>

int main(int count, char** names) {
  for (int i = 1; i < count; ++i) LoadLibraryA(names[i]);
}
