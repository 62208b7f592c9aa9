#include "update/selfupdate/staging.h"

#include <windows.h>
// It needs the declarations above.
#include <winternl.h>

#include "support/import_hook.h"
#include "support/matchers.h"
#include "support/temp_dir.h"

namespace velqor::selfupdate {
namespace {

using namespace support;

security::SID me() { return Must(security::AccountOf(process::Process::Current())).User; }

TEST(Staging, OnlyThePrivateDescriptorPasses) {
  const auto check = [](std::string_view sddl) {
    const std::string filled = fmt::format(fmt::runtime(sddl), Must(me().String()));
    return checkStageDescriptor(Must(security::Descriptor::Parse(filled)), me());
  };
  EXPECT_THAT(check("O:{0}D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;{0})"), Succeeds());

  const std::pair<const char*, const char*> cases[] = {
      {"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;{0})", "staging directory is not owned by the updating user"},
      {"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;{0})", "staging directory is not owned by the updating user"},
      {"O:{0}", "missing DACL"},
      {"O:{0}D:(A;OICI;FA;;;SY)(A;OICI;FA;;;{0})", "not the private protected staging DACL"},
      {"O:{0}D:P(A;OICI;FA;;;SY)(A;;FA;;;{0})", "not the private protected staging DACL"},
      {"O:{0}D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;{0})(A;;FR;;;WD)", "not the private protected staging DACL"},
  };
  for (const auto& [sddl, error] : cases) EXPECT_THAT(check(sddl), FailsWith(error)) << sddl;
}

SECURITY_DESCRIPTOR_CONTROL requestedControl = 0;

NTSTATUS NTAPI noteAndRefuse(HANDLE*, ACCESS_MASK, OBJECT_ATTRIBUTES* object, IO_STATUS_BLOCK*, LARGE_INTEGER*, ULONG,
                             ULONG, ULONG, ULONG, void*, ULONG) {
  DWORD revision = 0;
  GetSecurityDescriptorControl(object->SecurityDescriptor, &requestedControl, &revision);
  return static_cast<NTSTATUS>(STATUS_NO_MEMORY);
}

// Wine forgets this bit and the shim invents it, so only the request can show that the product asks for it.
TEST(Staging, IsProtectedFromItsFirstMoment) {
  const ImportHook hook("NtCreateFile", noteAndRefuse);
  EXPECT_THAT(privateStage(R"(C:\Games)", me()),
              FailsWith(testing::StartsWith("create private launcher staging directory: ")));
  EXPECT_TRUE(requestedControl & SE_DACL_PROTECTED);
}

TEST(Staging, AnOrdinaryFolderIsNoStage) {
  const TempDir dir;
  EXPECT_THAT(openStage(dir.Path(), me()),
              FailsWith(testing::StartsWith("invalid launcher staging permissions on " + dir.Path() + ": ")));
}

}  // namespace
}  // namespace velqor::selfupdate
