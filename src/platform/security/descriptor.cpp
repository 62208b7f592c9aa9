#include "platform/security/descriptor.h"

#include <windows.h>
// They need the declarations above.
#include <aclapi.h>
#include <sddl.h>
#include <winternl.h>

#include "platform/win/win.h"

namespace velqor::security {

Result<Descriptor> Descriptor::Parse(std::string_view sddl) {
  const std::wstring text = TRY(win::WidenChecked(sddl));
  PSECURITY_DESCRIPTOR native = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(text.c_str(), SDDL_REVISION_1, &native, nullptr)) {
    return win::LastError();
  }
  return Descriptor(native);
}

Result<Descriptor> Descriptor::Of(const files::File& file) {
  constexpr SECURITY_INFORMATION Parts = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
  PSECURITY_DESCRIPTOR native = nullptr;
  const DWORD code =
      GetSecurityInfo(file.NativeHandle(), SE_FILE_OBJECT, Parts, nullptr, nullptr, nullptr, nullptr, &native);
  if (code != ERROR_SUCCESS) return win::SystemError(code);
  return Descriptor(native);
}

bool Descriptor::IsValid() const { return Native() && IsValidSecurityDescriptor(Native()); }

std::optional<SID> Descriptor::Owner() const {
  PSID native = nullptr;
  BOOL defaulted = FALSE;
  if (!GetSecurityDescriptorOwner(Native(), &native, &defaulted) || !native) return std::nullopt;
  auto owner = SID::Copy(native);
  return owner ? std::optional(*std::move(owner)) : std::nullopt;
}

std::optional<std::string_view> Descriptor::DACL() const {
  ACL* list = nullptr;
  BOOL present = FALSE;
  BOOL defaulted = FALSE;
  if (!GetSecurityDescriptorDacl(Native(), &present, &list, &defaulted) || !present || !list) return std::nullopt;
  return std::string_view(reinterpret_cast<const char*>(list), list->AclSize);
}

bool Descriptor::IsProtected() const {
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  return GetSecurityDescriptorControl(Native(), &control, &revision) && (control & SE_DACL_PROTECTED);
}

Result<files::File> Mkdir(std::string_view path, const Descriptor& descriptor) {
  const std::wstring nativePath = TRY(win::NativePath(path));
  UNICODE_STRING name{};
  RtlInitUnicodeString(&name, nativePath.c_str());
  OBJECT_ATTRIBUTES attributes{.Length = sizeof attributes,
                               .ObjectName = &name,
                               .Attributes = OBJ_CASE_INSENSITIVE,
                               .SecurityDescriptor = descriptor.Native()};

  constexpr ULONG Options = FILE_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_REPARSE_POINT;
  HANDLE handle = nullptr;
  IO_STATUS_BLOCK outcome{};
  TRY(win::CheckNative(NtCreateFile(&handle, FILE_GENERIC_READ, &attributes, &outcome, nullptr, 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_CREATE, Options, nullptr, 0)));
  return files::File(win::Adopt(handle), std::string(path));
}

}  // namespace velqor::security
