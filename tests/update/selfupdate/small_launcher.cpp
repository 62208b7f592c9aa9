// A launcher without a window, for watching real processes update themselves. `small_launcher CATALOG` installs the
// newest release. In each of its three roles the program leaves its outcome in the folder that $JOURNAL names, and
// $FAULT makes one of them go wrong.

#include <windows.h>

#include <thread>

#include "base/path/path.h"
#include "core/version/version.h"
#include "platform/files/files.h"
#include "platform/os/os.h"
#include "platform/process/process.h"
#include "support/import_hook.h"
#include "support/matchers.h"
#include "support/temp_dir.h"
#include "update/selfupdate/selfupdate.h"

namespace velqor::selfupdate {
namespace {

using support::ImportHook;
using support::Must;

bool faulty(std::string_view fault) { return os::Getenv("FAULT") == fault; }

void record(std::string_view role, std::string_view outcome) {
  support::WriteFile(path::Join(os::Getenv("JOURNAL"), role), outcome);
}

int finish(std::string_view role, const Status& outcome) {
  record(role, outcome ? "ok" : outcome.error().Text());
  return outcome ? 0 : 1;
}

HANDLE helperIsSilent() { return CreateEventA(nullptr, TRUE, FALSE, "helper is silent"); }

HANDLE gate = nullptr;

HANDLE WINAPI createEvent(SECURITY_ATTRIBUTES* attributes, BOOL manual, BOOL set, LPCWSTR name);
BOOL WINAPI setEvent(HANDLE event);
const ImportHook createEventHook("CreateEventW", createEvent);
const ImportHook setEventHook("SetEvent", setEvent);

HANDLE WINAPI createEvent(SECURITY_ATTRIBUTES* attributes, BOOL manual, BOOL set, LPCWSTR name) {
  if (!name) return createEventHook.Original()(attributes, manual, set, name);
  return gate = createEventHook.Original()(attributes, manual, set || faulty("commits early"), name);
}

BOOL WINAPI setEvent(HANDLE event) {
  if (event == gate && faulty("never commits")) ExitProcess(0);
  return setEventHook.Original()(event);
}

// One of the ways in which ReplaceFileW is documented to fail.
BOOL WINAPI replaceHalfway(LPCWSTR replaced, LPCWSTR, LPCWSTR backup, DWORD, void*, void*) {
  MoveFileW(replaced, backup);
  SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2);
  return FALSE;
}

BOOL WINAPI nameAnotherParent(HANDLE, DWORD, LPWSTR path, DWORD* length) {
  *length = wcslen(wcscpy(path, LR"(C:\windows\notepad.exe)"));
  return TRUE;
}

// As after a start from a shortcut or a shell that spells the path this way.
DWORD WINAPI nameSelfInLowerCase(HMODULE, LPWSTR path, DWORD size) {
  QueryFullProcessImageNameW(GetCurrentProcess(), 0, path, &size);
  return wcslen(_wcslwr(path));
}

DWORD WINAPI waitBriefly(HANDLE object, DWORD timeout) {
  return WaitForSingleObjectEx(object, timeout == INFINITE ? timeout : std::min<DWORD>(timeout, 200), FALSE);
}

void outliveHelper() {
  for (const process::Entry& entry : Must(process::List())) {
    if (entry.ExeName != "previous.exe") continue;
    if (const auto helper = process::Process::Open(entry.ID)) Ignore(helper->Wait(std::chrono::minutes(1)));
  }
}

void tamperWithDownload(const updater::Progress& progress) {
  if (progress.Message != "Download complete" || !faulty("changed on disk")) return;
  const std::string home = path::Dir(Must(os::ExecutablePath()));
  const std::string download = path::Join(home, Must(files::ReadDir(home)).front().Name, "release.exe");
  std::string bytes = support::ReadFile(download);
  ++bytes[bytes.size() / 2];
  support::WriteFile(download, bytes);
}

Status update(const std::string& catalog) {
  static cancel::Source user;
  std::thread([silent = helperIsSilent()] {
    WaitForSingleObject(silent, INFINITE);
    user.Cancel();
  }).detach();

  updater::Service service({});
  const auto release = TRY(service.FindLauncherUpdate(user.Get(), catalog, "stable"));
  return Start(user.Get(), &service, release.value(), tamperWithDownload);
}

int runRestarted() {
  record("restarted", version::LauncherVersion());
  const process::Process helper = Must(process::Process::Parent());
  Ignore(Must(os::StandardOutput()).Write(faulty("new build fails") ? ReportFailed : ReportStarted));
  if (faulty("new build dies")) return 7;
  Ignore(helper.Wait(std::chrono::minutes(1)));
  return 0;
}

void impairHelper() {
  const auto replaceOn = [](std::string_view fault, std::string_view function, auto* replacement) {
    if (faulty(fault)) support::ReplaceImport(function, reinterpret_cast<void*>(replacement));
  };
  replaceOn("half a swap", "ReplaceFileW", replaceHalfway);
  replaceOn("another parent", "QueryFullProcessImageNameW", nameAnotherParent);
  replaceOn("lower-case path", "GetModuleFileNameW", nameSelfInLowerCase);
  replaceOn("never exits", "WaitForSingleObject", waitBriefly);
  if (faulty("silent helper")) {
    SetEvent(helperIsSilent());
    Sleep(INFINITE);
  }
}

int run(const std::vector<std::string>& arguments) {
  os::RestrictDLLSearch();
  if (arguments.at(0) == HelperFlag) impairHelper();
  if (const auto outcome = HandleCommand(arguments)) return finish("helper", *outcome);
  if (arguments[0] == ReportRestartFlag) return runRestarted();

  const int code = finish("launcher", update(arguments[0]));
  if (faulty("never exits")) outliveHelper();
  return faulty("crashes on exit") ? 3 : code;
}

}  // namespace
}  // namespace velqor::selfupdate

int main() { return velqor::selfupdate::run(velqor::os::Arguments()); }
