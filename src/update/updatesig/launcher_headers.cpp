// The PE headers of a launcher build, held to stricter rules than those of a patch module.

#include "base/pe/headers.h"
#include "update/updatesig/launcher_image.h"

namespace velqor::updatesig {
namespace {

constexpr uint16_t MaxSections = 96;

struct Target {
  std::string_view Architecture;
  uint16_t Magic = 0;
};

Result<Target> targetOf(const pe::FileHeader& header) {
  if ((header.Characteristics & (pe::FileExecutable | pe::FileSystem | pe::FileDLL)) != pe::FileExecutable) {
    return Error("launcher PE is not an application executable");
  }
  if (header.SectionCount < 1 || header.SectionCount > MaxSections) return Error("invalid launcher PE section count");
  switch (header.Machine) {
    case pe::MachineI386: return Target{Architecture386, pe::MagicPE32};
    case pe::MachineAMD64: return Target{ArchitectureAMD64, pe::MagicPE32Plus};
    default: return Errorf("unsupported launcher PE machine {:#x}", header.Machine);
  }
}

Status checkOptionalHeader(const io::Source& file, uint64_t offset, size_t size, uint16_t magic) {
  const size_t fixedSize = pe::OptionalHeaderFixedSize(magic);
  if (size < fixedSize || size > fixedSize + pe::MaxDirectories * pe::DirectorySize) {
    return Error("invalid launcher PE optional header size");
  }
  const auto header = pe::ParseOptionalHeader(TRY(file.Bytes(offset, size), "read launcher PE optional header"));
  if (!header || header->Magic != magic) return Error("incompatible launcher PE optional header");
  if (header->Subsystem != pe::SubsystemGUI && header->Subsystem != pe::SubsystemConsole) {
    return Error("launcher PE is not a Windows GUI or console application");
  }
  return {};
}

Status checkSections(const io::Source& file, uint64_t offset, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const auto section =
        TRY(pe::ReadSection(file, offset + i * pe::SectionHeaderSize), "read launcher PE section header");
    if (!file.Contains(section.RawOffset, section.RawSize)) return Error("launcher PE section is outside the file");
  }
  return {};
}

}  // namespace

Result<std::string_view> LauncherArchitecture(const io::Source& file) {
  if (file.Size() > MaxLauncherSize) return Error("expected a regular launcher image of at most 32 MiB");
  const auto start = pe::ReadDOSHeader(file);
  if (!start) return Error("invalid launcher DOS header");
  if (*start < pe::DOSHeaderSize || *start >= file.Size()) return Error("invalid launcher PE offset");
  if (!pe::HasSignature(file, *start)) return Error("invalid launcher PE signature");

  const pe::FileHeader header = TRY(pe::ReadFileHeader(file, *start + pe::SignatureSize), "read launcher COFF header");
  const Target target = TRY(targetOf(header));
  const uint64_t optionalHeader = *start + pe::SignatureSize + pe::FileHeaderSize;
  TRY(checkOptionalHeader(file, optionalHeader, header.OptionalHeaderSize, target.Magic));
  TRY(checkSections(file, optionalHeader + header.OptionalHeaderSize, header.SectionCount));
  return target.Architecture;
}

}  // namespace velqor::updatesig
