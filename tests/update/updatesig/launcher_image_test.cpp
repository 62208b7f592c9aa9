#include "update/updatesig/launcher_image.h"

#include "base/text/text.h"
#include "core/fsutil/hash.h"
#include "support/matchers.h"
#include "support/modules.h"
#include "support/signing.h"

namespace velqor::updatesig {
namespace {

using namespace support;
using testing::StartsWith;

// A real 32-bit program, whose headers can be edited by their offsets from the PE signature.
struct Image {
  enum Field : size_t {
    Signature = 0,
    Machine = 4,
    SectionCount = 6,
    OptionalSize = 20,
    Characteristics = 22,
    Magic = 24,
    Subsystem = 92,
    DirectoryCount = 116,
    DirectoryCount64 = 132,
    FirstSection = 248,
    FirstRawOffset = 268,
  };

  Image& Set(Field field, uint32_t value, size_t size = 2) {
    for (size_t i = 0; i < size; ++i) Bytes[Start + field + i] = static_cast<char>(value >> 8 * i);
    return *this;
  }
  Image& Cut(Field field) {
    Bytes.resize(Start + field + 1);
    return *this;
  }

  std::string Bytes = Fixture("orvik.exe");
  size_t Start = io::U32(Bytes, 60);
};

// Two data directories fewer make room for the longer fixed part.
Image amd64() {
  return Image().Set(Image::Machine, 0x8664).Set(Image::Magic, 0x20b).Set(Image::DirectoryCount64, 14, 4);
}

Result<std::string_view> architecture(const std::string& file) { return LauncherArchitecture(io::MemorySource(file)); }

TEST(LauncherArchitecture, KnowsBothTargetsUpToTheSizeLimit) {
  EXPECT_THAT(architecture(amd64().Bytes), Gives("amd64"));
  std::string file = Image().Bytes;
  file.resize(32 * io::MiB);
  EXPECT_THAT(architecture(file), Gives("386"));
  EXPECT_THAT(architecture(file + '\0'), FailsWith("expected a regular launcher image of at most 32 MiB"));
}

TEST(LauncherArchitecture, RefusesWhatIsNoWellFormedApplication) {
  const std::pair<std::string, const char*> cases[] = {
      {"MZ", "invalid launcher DOS header"},
      {"MZ" + std::string(100, '\0'), "invalid launcher PE offset"},
      {"MZ" + std::string(100, '\xff'), "invalid launcher PE offset"},
      {Image().Set(Image::Signature, 'N').Bytes, "invalid launcher PE signature"},
      {Image().Cut(Image::SectionCount).Bytes, "read launcher COFF header: "},
      {Fixture("abi3.qvp"), "launcher PE is not an application executable"},
      {Image().Set(Image::Characteristics, 0x1002).Bytes, "launcher PE is not an application executable"},
      {Image().Set(Image::SectionCount, 0).Bytes, "invalid launcher PE section count"},
      {Image().Set(Image::SectionCount, 97).Bytes, "invalid launcher PE section count"},
      {Image().Set(Image::Machine, 0xaa64).Bytes, "unsupported launcher PE machine 0xaa64"},
      {Image().Set(Image::OptionalSize, 95).Bytes, "invalid launcher PE optional header size"},
      {Image().Set(Image::OptionalSize, 225).Bytes, "invalid launcher PE optional header size"},
      {Image().Cut(Image::Subsystem).Bytes, "read launcher PE optional header: "},
      {Image().Set(Image::DirectoryCount, 15).Bytes, "incompatible launcher PE optional header"},
      {amd64().Set(Image::Machine, 0x14c).Bytes, "incompatible launcher PE optional header"},
      {Image().Set(Image::Subsystem, 1).Bytes, "launcher PE is not a Windows GUI or console application"},
      {Image().Cut(Image::FirstSection).Bytes, "read launcher PE section header: "},
      {Image().Set(Image::FirstRawOffset, 0xffffffff, 4).Bytes, "launcher PE section is outside the file"},
  };
  for (const auto& [file, error] : cases) EXPECT_THAT(architecture(file), FailsWith(StartsWith(error)));
}

TEST(VerifyLauncherRelease, WantsTheSignatureAndAStatementOfTheLauncherKey) {
  const std::string body = Image().Bytes;
  const auto verify = [](const std::string& file) { return VerifyLauncherReleaseBytes(file, {.Version = "1.2"}); };
  const std::string foreign = SignJWS(Key::Patch, "{}");
  const std::string trailer =
      std::string("QVRS\1\0\0\0", 8) + char(foreign.size()) + char(foreign.size() >> 8) + '\0' + '\0';

  EXPECT_THAT(verify(body), FailsWith("verify launcher QVSG signature: signature is missing"));
  EXPECT_THAT(verify(SignFile(Key::Patch, body)), FailsWith("verify launcher QVSG signature: signature mismatch"));
  EXPECT_THAT(verify(SignFile(Key::Launcher, body)),
              FailsWith("read launcher release statement: embedded release statement is missing"));
  EXPECT_THAT(verify(SignFile(Key::Launcher, body + foreign + trailer)),
              FailsWith("verify launcher release statement: JWS algorithm or key ID is not trusted"));
}

TEST(VerifyLauncherRelease, TheStatementMustDescribeThisFileAndTheExpectedBuild) {
  const std::string body = Image().Bytes;
  const auto verify = [&](std::string_view claims, const ExpectedBuild& expected = {.Version = "1.2"}) {
    return VerifyLauncherReleaseBytes(SignLauncher(body, "1.2", "beta", claims), expected);
  };
  const auto otherIdentity = FailsWith("release statement does not match launcher identity");
  const auto otherTarget = FailsWith("release statement does not match launcher PE target");
  constexpr std::string_view NoTarget = R"({"platform": null, "architecture": null})";

  EXPECT_THAT(verify(fmt::format(R"({{"sha256": "{}"}})", text::Upper(fsutil::HashBytes(body)))), Succeeds());
  EXPECT_THAT(verify("{}", {"v1.2"}), otherIdentity);
  EXPECT_THAT(verify("{}", {"1.2", "stable"}), otherIdentity);
  EXPECT_THAT(verify(R"({"channel": "nightly"})"), otherIdentity);
  EXPECT_THAT(verify(R"({"client": "other"})"), otherIdentity);
  EXPECT_THAT(verify(R"({"sha256": null})"), FailsWith("embedded launcher body SHA-256 mismatch"));
  EXPECT_THAT(verify("{}", {"1.2", "beta", "amd64"}),
              FailsWith(R"(launcher PE architecture "386" does not match expected "amd64")"));
  EXPECT_THAT(verify(R"({"platform": "linux"})"), otherTarget);
  EXPECT_THAT(verify(NoTarget), otherTarget);
  EXPECT_THAT(VerifyLauncherReleaseBytes(SignLauncher(amd64().Bytes, "1.2", "beta", NoTarget), {"1.2", "", "amd64"}),
              Succeeds());
}

}  // namespace
}  // namespace velqor::updatesig
