#pragma once

#include <string>

#include "core/manifest/manifest.h"
#include "support/app/app_fixture.h"

namespace velqor::bench {

std::string SampleID(int number);

// An entry with all that a real one has: a description, a changelog, a README and files, but no dependencies.
manifest::Patch SampleEntry(int number);

// The entries stand in no order of their names. Every fourth depends on another.
manifest::Manifest SampleCatalog(int entries);

// A launcher's folder after some use: the loader and some patches are installed, a fifth of them outdated and a tenth
// disabled, and the sample catalog is cached.
class UsedLauncher : public support::AppFixture {
 public:
  explicit UsedLauncher(int installed = 50, int catalogEntries = 500);

  // Writes the index's record and the committed backup that an install from the catalog leaves for each patch.
  void RecordInstalls() const;

  // Also makes sure that the cache and the patches were really found.
  app::App& Open();

  // Puts the launcher that was built beside this program into the folder, and returns its path there.
  std::string PlaceExecutable() const;

 private:
  int installed_;
  int catalogEntries_;
};

// A program that was built beside this one.
std::string BuiltProgram(std::string_view name);

}  // namespace velqor::bench
