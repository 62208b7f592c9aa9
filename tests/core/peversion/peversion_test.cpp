/*
 * Reads version details from PE files and checks which source wins: the version text, then the
 * fixed numbers, then the link date. Inputs are fixture images, copies with bytes overwritten at
 * computed offsets, and bare version blocks built by hand. Setting the link time to zero turns off
 * the date fallback, which lets errors in the resources reach the caller.
 */
#include "core/peversion/peversion.h"

#include "base/pe/headers.h"
#include "core/peversion/version_info.h"
#include "support/damage.h"
#include "support/matchers.h"
#include "support/modules.h"

namespace velqor::peversion {
namespace {

using namespace support;

Result<std::string> versionOf(std::string_view file) { return Read(io::MemorySource(file)); }

// Offset 60 holds the position of the PE signature. The link time lies 8 bytes further, after the
// signature, the machine and the section count.
std::string linkedAt(const std::string& file, uint32_t time) { return Overwritten(file, io::U32(file, 60) + 8, time); }

// A text block of a version resource.
std::string block(std::string_view key, std::string_view value, std::string_view children = {}) {
  // Three 16-bit words: the block length and value length, both filled in at the end, and type 1
  // for text.
  std::string bytes("\0\0\0\0\1\0", 6);
  for (const std::string_view text : {key, value}) {
    // Each byte becomes one UTF-16 unit, so the texts must be ASCII.
    for (const char c : text) bytes += {c, '\0'};
    // Adds a two-byte terminator to text that is not empty, then rounds up to four bytes. The key
    // FileVersion ends at 6 + 22 = 28, and (28 + 2 + 3) / 4 * 4 gives 32.
    bytes.resize((bytes.size() + (text.empty() ? 0 : 2) + 3) / 4 * 4);
  }
  bytes += children;
  // The block length counts bytes, children included; the value length counts characters without
  // the terminator.
  return Overwritten(Overwritten<uint16_t>(bytes, 0, bytes.size()), 2, static_cast<uint16_t>(value.size()));
}

TEST(PEVersion, PrefersTheTextThenTheNumbersThenTheLinkDate) {
  EXPECT_THAT(versionOf(Fixture("loader.dll")), Gives("1.2.3-beta"));
  EXPECT_THAT(versionOf(Fixture("loader_fixed.dll")), Gives("1.2.3.4"));
  EXPECT_THAT(versionOf(Fixture("loader_bare.dll")), Gives("v20240229"));
  EXPECT_THAT(versionOf(Fixture("amd64.qvp")), Gives("v20240229"));
  EXPECT_THAT(versionOf(MakeLoader("  ")), Gives("v20240229"));
  EXPECT_THAT(versionOf(std::string(100, 'x')), FailsWith("not a PE file"));

  // These are the little-endian words 2, 1, 4, 3: each pair is stored low word first, so they read
  // 1.2.3.4. All zeros count as no version.
  const std::string_view numbers("\2\0\1\0\4\0\3\0", 8);
  EXPECT_THAT(versionOf(Replaced(Fixture("loader_fixed.dll"), numbers, std::string(8, '\0'))), Gives("v20240229"));
}

TEST(PEVersion, TrustsLinkTimesFrom2000To2100) {
  const std::string file = Fixture("loader_bare.dll");
  // The accepted range runs from the first second of 2000 to the last of 2100. One second outside
  // it the date is dropped, and as this file has no resources, their absence becomes the error.
  EXPECT_THAT(versionOf(linkedAt(file, 946'684'800)), Gives("v20000101"));
  EXPECT_THAT(versionOf(linkedAt(file, 4'133'980'799)), Gives("v21001231"));
  for (const uint32_t time : {0u, 946'684'799u, 4'133'980'800u}) {
    EXPECT_THAT(versionOf(linkedAt(file, time)), FailsWith("PE has no resource directory"));
  }
}

TEST(PEVersion, TellsWhatIsDamaged) {
  const std::string file = linkedAt(Fixture("loader.dll"), 0);
  const pe::Headers headers = Must(pe::ReadHeaders(io::MemorySource(file)));
  const size_t types = *headers.FileOffset(headers.Optional.Resources().RVA, 1);
  // A directory is a 16-byte header followed by 8-byte entries. With one entry each, the three
  // levels of this fixture lie 24 bytes apart, and the data entry follows the last.
  const size_t names = types + 24, languages = names + 24, entry = languages + 24;
  const size_t data = *headers.FileOffset(io::U32(file, entry), 1);
  // Within a directory, offset 12 holds the entry counts, 16 the first entry's id and 20 its
  // target, whose top bit marks a subdirectory. Setting or clearing that bit at the wrong level is
  // what several cases do.
  const std::pair<std::string, std::string> cases[]{
      {file.substr(0, types), "resource RVA is outside PE sections"},
      {file.substr(0, types + 15), "truncated resource directory"},
      {Overwritten(file, types + 12, 0xFFFF'FFFFu), "invalid resource directory size"},
      {Overwritten(file, types + 16, 0x8000'0010u), "PE has no VERSIONINFO resource"},
      {Overwritten(file, types + 20, 0xFFFF'FFFFu), "invalid VERSIONINFO resource directory"},
      {Overwritten(file, names + 12, 0u), "invalid VERSIONINFO resource name directory"},
      {Overwritten(file, names + 20, 48u), "invalid VERSIONINFO resource language directory"},
      {Overwritten(file, languages + 20, 0x8000'0000u), "invalid VERSIONINFO resource data entry"},
      {Overwritten(file, languages + 20, 0x7FFF'FFFFu), "truncated VERSIONINFO resource data entry"},
      {Overwritten(file, entry + 4, 0xFFFF'FFFFu), "VERSIONINFO resource data is outside PE file"},
      {Overwritten(file, entry + 4, 5u), "truncated VERSIONINFO block"},
      {Overwritten(file, data, uint16_t{0xFFFF}), "invalid VERSIONINFO block length"},
      {Overwritten(file, data, uint16_t{20}), "unterminated VERSIONINFO key"},
      {Overwritten(file, data + 2, uint16_t{0xFFFF}), "invalid VERSIONINFO value length"},
      {Overwritten(file, data + 2, uint16_t{51}), "VERSIONINFO has no FileVersion"},
  };
  for (const auto& [damaged, error] : cases) EXPECT_THAT(versionOf(damaged), FailsWith(error));
  // Any result will do for these copies, as long as reading them returns.
  ForEachDamage(file, [](const std::string& damaged) { Ignore(versionOf(damaged)); });
}

TEST(VersionInfo, TakesTheLastStringTableAndSkipsOtherBlocks) {
  const auto table = [](const char* key, const char* version) { return block(key, "", block("fileversion", version)); };
  // Table keys are eight hex digits in either case. The last such table wins, and Other is
  // skipped, or the answer would be 3.0.
  const std::string tables = table("040904B0", "1.0") + table("040704b0", "2.0") + table("Other", "3.0");
  EXPECT_THAT(ParseVersionInfo(block("StringFileInfo", "", tables)), Gives("2.0"));
}

TEST(PEVersion, ReadsAStringOfTheVersionResource) {
  EXPECT_THAT(ReadString(io::MemorySource(Fixture("loader.dll")), "productname"), Gives("Velqor"));
  // A string missing from the resource gives empty text, whereas a file without resources gives an
  // error.
  EXPECT_THAT(ReadString(io::MemorySource(Fixture("loader.dll")), "CompanyName"), Gives(""));
  EXPECT_THAT(ReadString(io::MemorySource(Fixture("loader_bare.dll")), "ProductName"),
              FailsWith("PE has no resource directory"));
  const std::string tables = block("040904B0", "", block("ProductName", " Old ") + block("FileVersion", "1.0")) +
                             block("040704B0", "", block("ProductName", "New"));
  EXPECT_THAT(ParseVersionString(block("StringFileInfo", "", tables), "ProductName"), Gives("New"));
}

TEST(VersionInfo, FollowsTheDeepestNesting) {
  // Each wrapper adds 24 bytes to the first 40, so the loop stops after 2728 of them at 65,512.
  // One more would make 65,536, which the 16-bit block length cannot hold.
  std::string nested = block("FileVersion", "1.0");
  while (nested.size() < 65'500) nested = block("00000000", "", nested);
  EXPECT_THAT(ParseVersionInfo(nested), Gives("1.0"));
}

}  // namespace
}  // namespace velqor::peversion
