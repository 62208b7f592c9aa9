// Whole updates, between the real processes of signed builds of small_launcher.cpp.

#include "update/selfupdate/handoff.h"

#include "base/path/path.h"
#include "core/version/version.h"
#include "platform/files/files.h"
#include "support/catalog_service.h"
#include "support/locations.h"
#include "support/matchers.h"
#include "support/ordinary_user.h"
#include "support/signing.h"
#include "support/temp_dir.h"
#include "update/selfupdate/builds.h"
#include "update/selfupdate/selfupdate.h"

namespace velqor::selfupdate {
namespace {

using namespace support;
using namespace testing;

constexpr std::chrono::seconds Patience{30};

std::string image(std::string_view variant) {
  return ReadFile(path::Join(BuildDir, "bin", fmt::format("small_launcher_{}.exe", variant)));
}
const std::string& oldBuild() {
  static const std::string build = SignLauncher(image("old"), "1.0.0");
  return build;
}
const std::string& newBuild() {
  static const std::string build = SignLauncher(image("new"), "2.0.0");
  return build;
}

uint32_t exitCode(const process::Process& process) {
  EXPECT_THAT(process.Wait(Patience), Gives(true));
  return Must(process.ExitCode());
}

// A process that cannot be opened has ended already.
void awaitAll(std::string_view name) {
  for (const process::Entry& entry : Must(process::List())) {
    if (entry.ExeName != name) continue;
    if (const auto running = process::Process::Open(entry.ID)) exitCode(*running);
  }
}

class Update : public Test {
 protected:
  Update() { service_.PublishRelease({.Version = "2.0.0", .File = newBuild()}); }

  process::Command command() const { return {.Path = executable_, .Arguments = {service_.CatalogURL()}}; }

  // What the launcher, the helper and the restarted launcher had to say, once all of them have ended.
  Tree outcomes(const process::Process& launcher) {
    exitCode(launcher);
    awaitAll("previous.exe");
    awaitAll("Launcher.EXE");
    return ReadTree(journal_.Path());
  }

  Tree run(const std::string& fault = "none") {
    const ScopedEnv variable("FAULT", fault);
    return outcomes(StartAsOrdinaryUser(command()));
  }

  std::string stage() const { return home_ / Must(files::ReadDir(home_.Path())).front().Name; }
  std::string recoveryNote() const { return "\n\nPrevious launcher recovery copy: " + stage() + "\\previous.exe"; }
  std::string handoffFailure(std::string_view cause) const {
    return fmt::format("handoff not completed; original launcher unchanged, recovery copy: {}\\previous.exe: {}",
                       stage(), cause);
  }

  // The installation in one line: each entry, and which build it is.
  std::string installation() const {
    std::string line = Must(files::ReadDir(home_.Path())).size() > 1 ? "stage" : "no stage";
    for (const auto& [name, bytes] : ReadTree(home_.Path())) {
      line += fmt::format(", {}={}", path::Base(name), bytes == oldBuild() ? "old" : bytes == newBuild() ? "new" : "?");
    }
    return line;
  }

  CatalogService service_;
  TempDir home_;
  TempDir journal_;
  const ScopedEnv journalVariable_{"JOURNAL", journal_.Path()};
  const std::string executable_ = home_.Write("Launcher.EXE", oldBuild());
};

TEST_F(Update, ReplacesAndRestartsTheLauncher) {
  EXPECT_EQ(run(), (Tree{{"launcher", "ok"}, {"helper", "ok"}, {"restarted", "2.0.0"}}));
  EXPECT_EQ(installation(), "stage, previous.exe=old, Launcher.EXE=new");
}

TEST_F(Update, DoesNotMindHowItsPathIsSpelled) { EXPECT_EQ(run("lower-case path")["helper"], "ok"); }

TEST_F(Update, RefusesAnElevatedProcess) {
  EXPECT_EQ(outcomes(Must(process::Process::Start(command()))),
            (Tree{{"launcher", "launcher update requires a non-elevated user process"}}));
  EXPECT_EQ(installation(), "no stage, Launcher.EXE=old");
}

// It is Wine that loses it.
TEST_F(Update, RefusesAStagingFolderThatLostItsProtection) {
  WriteFile(executable_, SignLauncher(image("unshimmed"), "1.0.0"));
  EXPECT_THAT(run()["launcher"], AllOf(StartsWith("invalid launcher staging permissions on "),
                                       EndsWith(": not the private protected staging DACL")));
  EXPECT_THAT(service_.Requests(CatalogService::FilesPath), IsEmpty());
  EXPECT_THAT(installation(), StartsWith("no stage"));
}

TEST_F(Update, RefusesToStartFromAnUnsignedBuild) {
  WriteFile(executable_, image("old"));
  EXPECT_EQ(run(), (Tree{{"launcher", "verify launcher QVSG signature: signature is missing"}}));
  EXPECT_THAT(installation(), StartsWith("no stage"));
}

TEST_F(Update, ASecondOneFindsTheLockTakenAndDoesNoHarm) {
  service_.Misbehave(CatalogService::FilesPath, Fault::StallHeaders);
  const process::Process first = StartAsOrdinaryUser(command());
  service_.WaitForRequest(CatalogService::FilesPath);

  EXPECT_EQ(exitCode(StartAsOrdinaryUser(command())), 1);
  EXPECT_THAT(ReadFile(journal_ / "launcher"), StartsWith("cannot exclusively lock this launcher installation: "));
  EXPECT_THAT(Must(files::ReadDir(home_.Path())), SizeIs(2));

  service_.Behave();
  EXPECT_EQ(outcomes(first)["helper"], "ok");
}

TEST_F(Update, ABadDownloadLeavesNoTrace) {
  const auto expectRefusal = [&](const Matcher<std::string>& error, const std::string& fault = "none") {
    EXPECT_THAT(run(fault), ElementsAre(Pair("launcher", error)));
    EXPECT_EQ(installation(), "no stage, Launcher.EXE=old");
  };
  expectRefusal("verify launcher download: staged launcher SHA-256 mismatch", "changed on disk");

  service_.Misbehave(CatalogService::FilesPath, Fault::Tamper);
  expectRefusal(StartsWith("SHA-256 mismatch: "));
  service_.Behave();

  service_.PublishRelease({.Version = "3.0.0", .File = image("new")});
  expectRefusal("verify launcher QVSG signature: signature is missing");

  service_.PublishRelease({.Version = "4.0.0", .File = oldBuild()});
  expectRefusal("release statement does not match launcher identity");
}

TEST_F(Update, TheLauncherReportsWhyTheHelperRefused) {
  const std::string error = run("commits early")["launcher"];
  EXPECT_EQ(error, handoffFailure(R"(helper refused handoff: "expected an uncommitted installation lock")"));
  EXPECT_EQ(installation(), "stage, previous.exe=old, Launcher.EXE=old");
}

TEST_F(Update, TheHelperReplacesNothingButTheLauncherBesideIt) {
  const std::string error = run("another parent")["launcher"];
  EXPECT_THAT(error, EndsWith(R"("helper must be staged directly beside its parent launcher")"));
}

TEST_F(Update, ASilentHelperIsKilled) {
  const Tree said = run("silent helper");
  EXPECT_EQ(said, (Tree{{"launcher", handoffFailure("context canceled")}}));
  EXPECT_EQ(installation(), "stage, previous.exe=old, Launcher.EXE=old");
}

TEST_F(Update, NothingIsSwappedWithoutTheCommit) {
  EXPECT_EQ(run("never commits")["helper"],
            "launcher handoff not committed\nhandoff was not acknowledged by the original launcher");
  EXPECT_EQ(installation(), "stage, previous.exe=old, release.exe=new, Launcher.EXE=old");
}

TEST_F(Update, NothingIsSwappedAfterACrash) {
  const std::string error = run("crashes on exit")["helper"];
  EXPECT_EQ(error, "original launcher did not close normally; update not installed" + recoveryNote());
  EXPECT_EQ(installation(), "stage, previous.exe=old, release.exe=new, Launcher.EXE=old");
}

TEST_F(Update, NothingIsSwappedUnderARunningLauncher) {
  const std::string error = run("never exits")["helper"];
  EXPECT_EQ(error, "original launcher did not close in time; update not installed" + recoveryNote());
  EXPECT_EQ(installation(), "stage, previous.exe=old, release.exe=new, Launcher.EXE=old");
}

TEST_F(Update, HalfASwapIsUndoneAndCanBeTriedAgain) {
  const std::string error = run("half a swap")["helper"];
  EXPECT_THAT(error, AllOf(StartsWith("previous launcher restored; start it normally: "), EndsWith(recoveryNote())));
  EXPECT_EQ(installation(), "stage, previous.exe=old, release.exe=new, Launcher.EXE=old");
  EXPECT_EQ(run()["helper"], "ok");
}

TEST_F(Update, ANewBuildThatReportsFailureStaysWithTheOldOneBesideIt) {
  const std::string error = run("new build fails")["helper"];
  EXPECT_EQ(error, "automatic rollback refused: restarted launcher reported startup failure" + recoveryNote());
  EXPECT_EQ(installation(), "stage, previous.exe=old, restore.tmp=old, Launcher.EXE=new");
}

TEST_F(Update, ANewBuildThatDiesAfterItsReportIsNotConfirmed) {
  const std::string error = run("new build dies")["helper"];
  EXPECT_EQ(error, "automatic rollback refused: restarted launcher exited during startup (code 7)" + recoveryNote());
  EXPECT_EQ(installation(), "stage, previous.exe=old, restore.tmp=old, Launcher.EXE=new");
}

TEST(Helper, ServesNobodyButTheLauncher) {
  const TempDir home;
  const ScopedEnv journal("JOURNAL", home.Path());
  const std::string stage = ".zentrik-upgrade-" + std::string(32, 'a');
  const std::pair<std::string, std::string> cases[] = {
      {stage + "/other.exe", "invalid launcher helper location"},
      {stage + "a/previous.exe", "invalid launcher helper location"},
      {stage + "/previous.exe", "expected a non-elevated parent with the same user SID"},
  };
  for (const auto& [place, refusal] : cases) {
    process::Command command{.Path = home.Write(place, image("old")), .Arguments = {std::string(HelperFlag)}};
    exitCode(StartAsOrdinaryUser(command));
    EXPECT_EQ(ReadFile(home / "helper"), "this private helper must be started by the launcher");

    process::Pipe input = Must(process::NewPipe());
    process::Pipe output = Must(process::NewPipe());
    command.Stdin = &input.ReadEnd;
    command.Stdout = &output.WriteEnd;
    exitCode(StartAsOrdinaryUser(command));
    EXPECT_THAT(process::Peek(output.ReadEnd, 100), Gives('"' + refusal + "\"\n"));
    EXPECT_EQ(ReadFile(home / "helper"), "launcher handoff not committed\n" + refusal);
  }
}

TEST(Helper, AcceptsOnlyACommit) {
  process::Pipe input = Must(process::NewPipe());
  process::Pipe output = Must(process::NewPipe());
  Channel launcher(std::move(input.ReadEnd), std::move(output.WriteEnd));
  ASSERT_THAT(input.WriteEnd.Write(R"("commit" "wait")"), Succeeds());
  EXPECT_THAT(accept(launcher), Succeeds());
  EXPECT_THAT(accept(launcher), FailsWith("launcher did not commit the update"));
  EXPECT_THAT(process::Peek(output.ReadEnd, 100), Gives("\"ready\"\n\"accepted\"\n\"ready\"\n"));
}

TEST(BindOld, AnotherSignedBuildOfThisVersionIsNotTheApprovedOne) {
  const TempDir dir;
  const auto build = [&](std::string_view channel) {
    return Must(files::File::Open(dir.Write(channel, SignLauncher(image("old"), version::LauncherVersion(), channel))));
  };
  const std::string approved = Must(verifiedOld(build("stable")));
  EXPECT_THAT(bindOld(build("beta"), approved), FailsWith("launcher does not match the approved installed SHA-256"));
}

TEST(HandleCommand, TakesOnlyItsOwnFlag) {
  using Arguments = std::vector<std::string>;
  EXPECT_FALSE(HandleCommand({}));
  EXPECT_FALSE(HandleCommand(Arguments{"--Zentrik-finish-self-update"}));
  EXPECT_THAT(HandleCommand(Arguments{"--zentrik-finish-self-update", "x"}),
              Optional(FailsWith("the private launcher update helper takes no arguments")));
}

// This process is elevated, so any other error shows that nothing was touched yet.
TEST(Start, JudgesTheRequestFirst) {
  updater::Service service({});
  const auto start = [&](const cancel::Context& context, std::string version, std::string architecture) {
    return Start(context, &service, {.Version = version, .Platform = "windows", .Architecture = architecture}, {});
  };
  EXPECT_THAT(Start({}, nullptr, {}, {}), FailsWith("launcher update service is unavailable"));
  EXPECT_THAT(start({}, std::string(version::LauncherVersion()), "386"),
              FailsWith("release is not an upgrade for this launcher"));
  EXPECT_THAT(start({}, "99.0", "amd64"), FailsWith("release is not an upgrade for this launcher"));
  EXPECT_THAT(start(cancel::Context().WithTimeout({}), "99.0", "386"), FailsAs(cancel::ErrDeadlineExceeded));
  EXPECT_THAT(start({}, "99.0", "386"), FailsAs(ErrElevatedProcess));
}

}  // namespace
}  // namespace velqor::selfupdate
