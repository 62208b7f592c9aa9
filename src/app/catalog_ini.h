#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/errors/result.h"
#include "platform/locks/guarded.h"
#include "update/updater/journal.h"

namespace velqor::app {

// Names the patch loader where the id of a patch is asked for.
inline constexpr std::string_view LoaderID = "velqor.loader";

inline constexpr NamedError ErrInstalledINIExists{"an installed INI already exists"};

// Writing the text again would change nothing, and its ".bkp" would lose the player's earlier settings.
inline constexpr NamedError ErrINIUnchanged{"the installed INI already holds this text"};

// The text that the catalog offers for an INI file, tied to the game folder for which it was asked.
struct CatalogINI {
  std::string Catalog;
  bool BuiltIn = false;  // the loader's defaults, since the catalog has no INI for it
  std::string RelPath;   // from the game folder
  std::string GameDir;   // empty when no game was found

  // The installed file's bytes; io::ErrNotExist when there is none.
  Result<std::string> ReadInstalled() const;

  // Only writes the file, through the journal of the change, and only where it does not hold the text yet: see
  // App::InstallCatalogINI.
  Result<std::string> Install(bool replace, updater::Journal& journal) const;
};

using INIResult = Result<CatalogINI>;

// A slot in which a catalog INI arrives from another thread. Copies share the slot.
class PendingINI {
 public:
  void Deliver(INIResult result) const;

  // The result, once; none before it has arrived, and after. It never waits.
  std::optional<INIResult> Poll() const;

 private:
  using Slot = locks::Guarded<std::optional<INIResult>>;

  std::shared_ptr<Slot> slot_ = std::make_shared<Slot>();
};

}  // namespace velqor::app
