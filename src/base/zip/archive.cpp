#include "base/zip/archive.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>

#include "base/errors/defer.h"

namespace velqor::zip {
namespace {

template <auto Release>
struct Releaser {
  void operator()(auto* object) const { Release(object); }
};

Error errorOf(zip_error_t* error) { return Errorf("zip: {}", zip_error_strerror(error)); }

// Lets the library read an io::Source.
class SourceAdapter {
 public:
  explicit SourceAdapter(std::unique_ptr<io::Source> source) : source_(std::move(source)) { zip_error_init(&error_); }

  static zip_int64_t Callback(void* self, void* data, zip_uint64_t size, zip_source_cmd_t command) {
    return static_cast<SourceAdapter*>(self)->serve(data, size, command);
  }

 private:
  zip_int64_t serve(void* data, zip_uint64_t size, zip_source_cmd_t command) {
    switch (command) {
      case ZIP_SOURCE_SUPPORTS: return ZIP_SOURCE_SUPPORTS_SEEKABLE;
      case ZIP_SOURCE_OPEN: return moveTo(0);
      case ZIP_SOURCE_SEEK:
        return moveTo(zip_source_seek_compute_offset(position_, source_->Size(), data, size, &error_));
      case ZIP_SOURCE_TELL: return static_cast<zip_int64_t>(position_);
      case ZIP_SOURCE_READ: return read(static_cast<char*>(data), size);
      case ZIP_SOURCE_STAT: return stat(*static_cast<zip_stat_t*>(data));
      case ZIP_SOURCE_ERROR: return zip_error_to_data(&error_, data, size);
      default: return 0;
    }
  }

  zip_int64_t moveTo(zip_int64_t position) {
    if (position < 0) return -1;
    position_ = static_cast<uint64_t>(position);
    return 0;
  }

  zip_int64_t read(char* data, uint64_t size) {
    const auto count = static_cast<size_t>(std::min(size, source_->Size() - position_));
    if (!source_->ReadAt(position_, {data, count})) {
      zip_error_set(&error_, ZIP_ER_READ, EIO);
      return -1;
    }
    position_ += count;
    return static_cast<zip_int64_t>(count);
  }

  zip_int64_t stat(zip_stat_t& status) const {
    status.size = source_->Size();
    status.valid |= ZIP_STAT_SIZE;
    return sizeof status;
  }

  std::unique_ptr<io::Source> source_;
  uint64_t position_ = 0;
  zip_error_t error_;
};

class EntryReader final : public io::Reader {
 public:
  explicit EntryReader(zip_file_t* file) : file_(file) {}

  Result<size_t> Read(std::span<char> buffer) override {
    const zip_int64_t count = zip_fread(file_.get(), buffer.data(), buffer.size());
    if (count < 0) return errorOf(zip_file_get_error(file_.get()));
    return static_cast<size_t>(count);
  }

 private:
  std::unique_ptr<zip_file_t, Releaser<zip_fclose>> file_;
};

// The file type in the mode bits that Unix archivers keep in the upper half of the attributes.
Kind unixKind(uint32_t attributes) {
  switch (attributes >> 16 & 0170000) {
    case 0:
    case 0100000: return Kind::File;
    case 0040000: return Kind::Folder;
    case 0120000: return Kind::SymbolicLink;
    default: return Kind::Other;
  }
}

Kind kindOf(std::string_view name, uint8_t creator, uint32_t attributes) {
  constexpr uint32_t DOSFolder = 0x10;
  if (name.ends_with('/')) return Kind::Folder;
  if (creator == ZIP_OPSYS_UNIX || creator == ZIP_OPSYS_OS_X) return unixKind(attributes);
  return attributes & DOSFolder ? Kind::Folder : Kind::File;
}

Result<Entry> describe(zip_t* archive, size_t index) {
  zip_stat_t status;
  zip_uint8_t creator = 0;
  zip_uint32_t attributes = 0;
  if (zip_stat_index(archive, index, ZIP_FL_ENC_RAW, &status) < 0 ||
      zip_file_get_external_attributes(archive, index, 0, &creator, &attributes) < 0) {
    return errorOf(zip_get_error(archive));
  }
  return Entry{.Index = index,
               .Name = status.name,
               .Type = kindOf(status.name, creator, attributes),
               .Encrypted = status.encryption_method != ZIP_EM_NONE,
               .Size = status.size};
}

Result<zip_t*> openThrough(SourceAdapter& adapter) {
  zip_error_t error;
  zip_error_init(&error);
  const Defer release([&] { zip_error_fini(&error); });

  zip_source_t* source = zip_source_function_create(SourceAdapter::Callback, &adapter, &error);
  if (!source) return errorOf(&error);
  if (zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error)) return archive;
  zip_source_free(source);
  return errorOf(&error);
}

}  // namespace

struct Archive::State {
  SourceAdapter Adapter;
  std::unique_ptr<zip_t, Releaser<zip_discard>> Native = {};
  std::vector<Entry> Entries = {};
};

Archive::Archive(std::unique_ptr<State> state) : state_(std::move(state)) {}
Archive::Archive(Archive&&) noexcept = default;
Archive::~Archive() = default;

Result<Archive> Archive::Open(std::unique_ptr<io::Source> source) {
  // The library would take an empty file for an empty archive.
  if (source->Size() == 0) return Error("zip: Not a zip archive");

  auto state = std::make_unique<State>(State{SourceAdapter(std::move(source))});
  state->Native.reset(TRY(openThrough(state->Adapter)));
  const auto count = static_cast<size_t>(zip_get_num_entries(state->Native.get(), 0));
  for (size_t index = 0; index < count; ++index) state->Entries.push_back(TRY(describe(state->Native.get(), index)));
  return Archive(std::move(state));
}

const std::vector<Entry>& Archive::Entries() const { return state_->Entries; }

Result<std::unique_ptr<io::Reader>> Archive::OpenEntry(const Entry& entry) {
  zip_file_t* file = zip_fopen_index(state_->Native.get(), entry.Index, 0);
  if (!file) return errorOf(zip_get_error(state_->Native.get()));
  return std::make_unique<EntryReader>(file);
}

}  // namespace velqor::zip
