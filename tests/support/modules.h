#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Real DLLs and programs, built by the cross compiler. The functions give a file's bytes, on Linux too.
namespace velqor::support {

// One of the files that fixtures/CMakeLists.txt lists, such as "abi3.qvp", or a stand-in: "orvik.exe", "drosk.exe".
std::string Fixture(std::string_view name);
std::string FixturePath(std::string_view name);

struct ModuleDependency {
  std::string ID;
  std::string MinVersion = {};
  std::string MaxVersion = {};
  bool Required = true;
  bool After = false;
};

// What a patch module declares. Nothing is validated, so a module can be made to declare nonsense.
struct Module {
  std::string ID;
  std::string Version = "1.0";
  std::string Name = ID;
  std::string Description = {};
  uint32_t Priority = 0;
  std::string MinLoaderVersion = {};
  std::vector<ModuleDependency> Dependencies = {};  // at most 8
  std::vector<std::string> Conflicts = {};          // at most 8
  uint32_t ABI = 3;
};

// An unsigned module for either game. It only fills in a compiled template, so thousands cost little.
std::string MakeModule(const Module& module);

// A loader DLL whose version resource has this FileVersion, of at most 32 ASCII characters.
std::string MakeLoader(std::string_view version);

}  // namespace velqor::support
