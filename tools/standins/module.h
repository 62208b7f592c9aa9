// What a patch module exports to say what it is. The record of ABI 1 ends before Description, that of ABI 2 after it.
#pragma once

#include <stdint.h>

#define EXPORT __declspec(dllexport)

struct Record {
  uint32_t ABI;
  const char* ID;
  const char* Name;
  const char* Version;
  uint32_t Priority;
  uint8_t ForTheLoader[40];
  const char* Description;
  const char* MinLoaderVersion;
  uint32_t ConflictCount;
  const char* const* Conflicts;
};

enum DependencyFlags { Required = 1, After = 2 };

struct Dependency {
  const char* ID;
  const char* MinVersion;
  const char* MaxVersion;
  uint32_t Flags;
};
