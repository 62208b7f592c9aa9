#include "core/logging/logger.h"

#include "base/calendar/calendar.h"
#include "base/path/path.h"
#include "platform/files/files.h"
#include "platform/os/os.h"

namespace velqor::logging {
namespace {

constexpr int64_t RotationSize = 5 * io::MiB;

Result<files::File> openLog(std::string_view logPath) {
  TRY(files::MkdirAll(path::Dir(logPath)));
  if (const auto info = files::Stat(logPath); info && info->Size > RotationSize) {
    Ignore(files::Rename(logPath, std::string(logPath) + ".1"));
  }
  return files::File::OpenAppend(logPath);
}

std::string timestamp() {
  const calendar::Civil now = os::InLocalZone(calendar::Now()).ToCivil();
  return fmt::format("{:04}/{:02}/{:02} {:02}:{:02}:{:02}", now.Year, now.Month, now.Day, now.Hour, now.Minute,
                     now.Second);
}

}  // namespace

Logger::Logger() : debug_(os::Getenv("ZENTRIK_DEBUG") == "1") {}

Status Logger::Reopen(std::string_view path) {
  const std::lock_guard lock(mutex_);
  if (path.empty()) {
    file_.reset();
  } else {
    file_ = TRY(openLog(path));
  }
  path_ = path;
  return {};
}

Status Logger::Close() {
  const std::lock_guard lock(mutex_);
  auto file = std::exchange(file_, std::nullopt);
  return file ? file->Close() : Status{};
}

std::string Logger::Path() const {
  const std::lock_guard lock(mutex_);
  return path_;
}

void Logger::write(std::string_view level, fmt::string_view format, fmt::format_args args) {
  const std::lock_guard lock(mutex_);
  if (!file_) return;
  std::string line = fmt::format("{} [{}] {}", timestamp(), level, fmt::vformat(format, args));
  if (!line.ends_with('\n')) line += '\n';
  Ignore(file_->Write(line));
}

Opened New(std::string_view path) {
  const auto log = NewNop();
  return {log, log->Reopen(path)};
}

std::shared_ptr<Logger> NewNop() { return std::make_shared<Logger>(); }

}  // namespace velqor::logging
