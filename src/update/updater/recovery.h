#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/errors/result.h"
#include "core/config/paths.h"
#include "core/logging/logger.h"
#include "update/updater/journal_lines.h"

// A journal that another process can open belongs to a launcher that died. Its operation is finished backwards, from
// its last record to its first, unless it had made its last change; then only what comes after is done.
namespace velqor::updater {

// What became of an operation that had died.
struct Recovery {
  JournalHeader Operation;
  bool Undone = false;            // false when its last change had been made, and it was finished forwards
  std::vector<std::string> Done;  // what was put back, for the log
  std::vector<Error> Failures;    // what could not be put back; the journal stays for the next try

  // A sentence for the player; empty when there is nothing to tell.
  std::string Message() const;
};

// Finishes the operations whose process died, of one game folder or of all. Operations that still run are left alone.
std::vector<Recovery> RecoverJournals(const config::Paths& paths, logging::Logger& log, std::string_view gameDir = {});

}  // namespace velqor::updater
