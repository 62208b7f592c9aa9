#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/errors/result.h"
#include "base/io/io.h"

namespace velqor::zip {

enum class Kind { File, Folder, SymbolicLink, Other };

// What the archive's directory claims about an entry. None of it has been judged yet.
struct Entry {
  size_t Index = 0;
  std::string Name;  // as stored
  Kind Type = Kind::File;
  bool Encrypted = false;
  uint64_t Size = 0;  // uncompressed
};

// A ZIP archive, used by one thread at a time.
class Archive {
 public:
  static Result<Archive> Open(std::unique_ptr<io::Source> source);

  Archive(Archive&&) noexcept;
  ~Archive();

  // In stored order.
  const std::vector<Entry>& Entries() const;

  // The data of a stored or deflated entry, as a stream that fails on damage or a wrong checksum. It may be longer than
  // the entry claims, so read it with a limit. It must not outlive the archive.
  Result<std::unique_ptr<io::Reader>> OpenEntry(const Entry& entry);

 private:
  struct State;
  explicit Archive(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};

}  // namespace velqor::zip
