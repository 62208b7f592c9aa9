#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/errors/result.h"
#include "base/io/io.h"
#include "base/pe/headers.h"

namespace velqor::qvp {

// RVAs by name.
using ExportTable = std::map<std::string, uint64_t, std::less<>>;

// A 32-bit DLL that is read, never loaded, and only where its sections are backed by the file. For one thread at a
// time.
class Image {
 public:
  struct CString {
    std::string Text;
    bool Terminated = false;
  };

  static Result<Image> Parse(std::unique_ptr<io::Source> file);

  // Lets go of the file early; later reads fail.
  void Close();

  uint64_t ImageBase() const { return headers_.Optional.ImageBase; }
  Result<ExportTable> Exports() const;

  // Exactly `count` bytes.
  Result<std::string> ReadAtRVA(uint64_t rva, int64_t count) const;
  Result<uint32_t> U32AtRVA(uint64_t rva) const;

  // The bytes before the next zero among at most `limit` bytes; empty where nothing can be read.
  CString StringAtRVA(uint64_t rva, size_t limit) const;

 private:
  struct FileRange {
    uint64_t Offset = 0;
    uint64_t Size = 0;
  };

  Image(std::unique_ptr<io::Source> file, pe::Headers headers) : file_(std::move(file)), headers_(std::move(headers)) {}

  FileRange fileRange(uint64_t rva) const;

  std::unique_ptr<io::Source> file_;
  pe::Headers headers_;
};

Result<Image> Open(std::string_view path);

}  // namespace velqor::qvp
