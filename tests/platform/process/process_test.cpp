/*
 * Starts a small child program that echoes its arguments and input, and checks what reaches it and
 * what does not. The first test sends text through two pipes and compares the output and exit
 * code; the second keeps the child waiting for input to see which handles it got. Both depend on
 * when pipe ends are closed, as an end stays open while anyone holds a copy.
 */
#include "platform/process/process.h"

#include <windows.h>

#include "base/path/path.h"
#include "support/locations.h"
#include "support/matchers.h"

namespace velqor::process {
namespace {

using namespace std::chrono_literals;
using namespace support;

std::string echoChild() { return path::Join(BuildDir, "bin", "echo_child.exe"); }

TEST(Process, ArgumentsAndStreamsArriveUnchanged) {
  Pipe input = Must(NewPipe());
  Pipe output = Must(NewPipe());
  // The empty first argument shows in the output as its leading "|", and still counts towards the
  // exit code of 4.
  const Process child = Must(Process::Start({.Path = echoChild(),
                                             .Arguments = {"", R"(C:\Мои игры\)", R"(a\"b)", "*"},
                                             .Stdin = &input.ReadEnd,
                                             .Stdout = &output.WriteEnd}));
  const auto isChild = [&](const Entry& entry) {
    return entry.ID == child.ID() && entry.ParentID == CurrentID() && entry.ExeName == "echo_child.exe";
  };
  EXPECT_THAT(List(), Gives(testing::Contains(testing::Truly(isChild))));
  // The child cannot have ended yet: it reads its input to the end, and the write end is still
  // open here.
  EXPECT_THAT(child.Wait(0ms), Gives(false));

  Must(input.WriteEnd.Write("input"));
  Must(input.WriteEnd.Close());
  // With this copy left open, the read below would not see the end of the output even after the
  // child exits.
  Must(output.WriteEnd.Close());
  EXPECT_THAT(io::ReadAll(output.ReadEnd, io::MiB), Gives("|C:\\Мои игры\\|a\\\"b|*\ninput"));
  EXPECT_THAT(child.Wait(30s), Gives(true));
  EXPECT_THAT(child.ExitCode(), Gives(4u));
}

TEST(Process, ChildrenInheritOnlyTheirStreams) {
  Pipe input = Must(NewPipe());
  Pipe bystander = Must(NewPipe());
  ASSERT_TRUE(SetHandleInformation(bystander.ReadEnd.NativeHandle(), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT));
  const Process child = Must(Process::Start({.Path = echoChild(), .Stdin = &input.ReadEnd}));

  // A copy in the waiting child would keep the pipe open.
  Must(bystander.ReadEnd.Close());
  EXPECT_FALSE(bystander.WriteEnd.Write("x"));

  // Its input is never closed, so the child would not end by itself.
  Must(child.Kill());
  EXPECT_THAT(child.Wait(30s), Gives(true));
  EXPECT_TRUE(Process::Start({.Path = echoChild() + ".missing"}).Is(io::ErrNotExist));
}

}  // namespace
}  // namespace velqor::process
