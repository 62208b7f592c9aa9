/*
 * Reads the text files of Linux's /proc through Wine's Z: drive and picks single figures out of
 * them.
 */
#include "bench/linux_process.h"

#include "base/path/path.h"
#include "base/text/text.h"
#include "platform/files/files.h"
#include "platform/os/os.h"
#include "support/matchers.h"

namespace velqor::bench {
namespace {

constexpr std::string_view Proc = R"(Z:\proc)";
// The times in stat are counted in ticks, 100 to the second.
constexpr Milliseconds ClockTick{10};

// stod skips the blanks after the field's name and stops at the unit: "VmSwap:   2048 kB" gives
// 2048.
double kibibytes(const std::string& status, std::string_view field) {
  const size_t start = status.find(field);
  if (start == status.npos) throw std::runtime_error(fmt::format("the process's status has no {}", field));
  return std::stod(status.substr(start + field.size()));
}

}  // namespace

LinuxProcess LinuxProcess::Self() {
  // Arguments in cmdline are separated by NUL. The first one, --here, tells this process from the
  // parent that runs the same executable.
  return Running(support::Must(os::ExecutablePath()) + '\0' + os::Arguments().at(0));
}

LinuxProcess LinuxProcess::Running(std::string_view command) {
  for (const files::DirEntry& entry : support::Must(files::ReadDir(Proc))) {
    // Only the folders of processes have names that start with a digit.
    if (!text::IsDigit(entry.Name.front())) continue;
    if (LinuxProcess process(entry.Name); process.read("cmdline").starts_with(command)) return process;
  }
  throw std::runtime_error(fmt::format("cannot find the process of {}", command));
}

// It is the server that opens our files.
LinuxProcess LinuxProcess::WineServer() { return LinuxProcess("self"); }

double LinuxProcess::PrivateMemory() const {
  const std::string status = read("status");
  return (kibibytes(status, "RssAnon:") + kibibytes(status, "VmSwap:")) / 1024;
}

Milliseconds LinuxProcess::ProcessorTime() const {
  constexpr size_t UserTicks = 12;  // counted from the end of the name, which may hold blanks itself
  constexpr size_t KernelTicks = 13;
  const std::string stat = read("stat");
  // The name may hold parentheses too, hence the last one. The split puts ")" at 0 and the state
  // at 1, so user time, the 14th field of stat, is at 12.
  const auto fields = text::Split(std::string_view(stat).substr(stat.rfind(')')), ' ');
  return ClockTick * (std::stod(std::string(fields.at(UserTicks))) + std::stod(std::string(fields.at(KernelTicks))));
}

std::string LinuxProcess::read(std::string_view file) const {
  auto opened = files::File::Open(path::Join(Proc, id_, file));
  return opened ? io::ReadAll(*opened, io::MiB).value_or("") : "";
}

}  // namespace velqor::bench
