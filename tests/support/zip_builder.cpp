/*
 * Builds an archive in memory in one pass over the entries. Each entry adds its local header and
 * data to one string and its directory record to another; the two are then joined and closed with
 * the end record. Both headers share one run of fields, so a claimed size or checksum appears
 * alike in both.
 */
#include "support/zip_builder.h"

#include <zlib.h>

#include <stdexcept>

namespace velqor::support {
namespace {

constexpr uint16_t Version20 = 20;
constexpr uint16_t MadeOnUnix = 3 << 8;
// The upper half is the date, with the year from bit 9 and the month from bit 5: 0x5821. The lower
// half is the time, midnight.
constexpr uint32_t FirstOfJanuary2024 = ((2024 - 1980) << 9 | 1 << 5 | 1) << 16;

std::string u16(uint16_t value) { return {static_cast<char>(value), static_cast<char>(value >> 8)}; }
std::string u32(uint32_t value) { return u16(value) + u16(value >> 16); }

const Bytef* zlibBytes(const std::string& bytes) { return reinterpret_cast<const Bytef*>(bytes.data()); }

// ZIP holds a zlib stream without the two bytes of header and the four of checksum.
std::string deflated(const std::string& bytes) {
  uLongf size = compressBound(bytes.size());
  std::string stream(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(stream.data()), &size, zlibBytes(bytes), bytes.size(), Z_BEST_SPEED) != Z_OK) {
    throw std::runtime_error("cannot deflate");
  }
  // compress2 has set size to the true length. Of 30 bytes, the 24 from the third on are kept.
  return stream.substr(2, size - 6);
}

// The fields that an entry's local header and its record in the directory have in common.
std::string sharedFields(const ZipEntry& entry, size_t storedSize) {
  const uint32_t crc = crc32(0, zlibBytes(entry.Bytes), entry.Bytes.size());
  // Checksum and full size describe the bytes before compression; only the stored size can't be
  // overridden.
  return u16(Version20) + u16(entry.Flags) + u16(entry.Deflate ? Z_DEFLATED : 0) + u32(FirstOfJanuary2024) +
         u32(entry.ClaimedCRC.value_or(crc)) + u32(storedSize) + u32(entry.ClaimedSize.value_or(entry.Bytes.size())) +
         u16(entry.Name.size()) + u16(0);
}

std::string directoryRecord(const ZipEntry& entry, const std::string& shared, size_t offset) {
  const uint16_t madeBy = entry.DOSAttributes ? Version20 : Version20 | MadeOnUnix;
  // Unix readers look for the mode in the upper half: 0100644 becomes 0x81A40000.
  const uint32_t attributes = entry.DOSAttributes ? *entry.DOSAttributes : static_cast<uint32_t>(entry.Kind) << 16;
  return "PK\1\2" + u16(madeBy) + shared + u16(0) + u16(0) + u16(0) + u32(attributes) + u32(offset) + entry.Name;
}

}  // namespace

std::string MakeZip(const std::vector<ZipEntry>& entries) {
  std::string files;
  std::string directory;
  for (const ZipEntry& entry : entries) {
    const std::string stored = entry.Deflate ? deflated(entry.Bytes) : entry.Bytes;
    const std::string shared = sharedFields(entry, stored.size());
    // files.size() is where the local header will start, so the record must be made before the
    // entry is appended.
    directory += directoryRecord(entry, shared, files.size());
    files += "PK\3\4" + shared + entry.Name + stored;
  }
  const std::string count = u16(entries.size());
  return files + directory + "PK\5\6" + u32(0) + count + count + u32(directory.size()) + u32(files.size()) + u16(0);
}

}  // namespace velqor::support
