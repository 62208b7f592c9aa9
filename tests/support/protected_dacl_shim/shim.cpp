// Wine keeps a folder's owner and access entries but forgets that the list is protected, so under Wine the launcher
// rightly refuses its own staging folder. This puts that one bit back, and changes nothing else. Never for the product.

#include <windows.h>
// It needs the declarations above.
#include <aclapi.h>

extern decltype(&GetSecurityInfo) realSlot asm(REAL_SLOT);
extern decltype(&GetSecurityInfo) wrappedSlot asm(WRAPPED_SLOT);

namespace {

DWORD WINAPI getProtectedSecurityInfo(HANDLE handle, SE_OBJECT_TYPE type, SECURITY_INFORMATION parts, PSID* owner,
                                      PSID* group, ACL** dacl, ACL** sacl, PSECURITY_DESCRIPTOR* descriptor) {
  const DWORD code = realSlot(handle, type, parts, owner, group, dacl, sacl, descriptor);
  if (code == ERROR_SUCCESS) SetSecurityDescriptorControl(*descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
  return code;
}

}  // namespace

decltype(&GetSecurityInfo) wrappedSlot = getProtectedSecurityInfo;
