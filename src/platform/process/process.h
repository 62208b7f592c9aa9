#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "base/errors/result.h"
#include "platform/files/file.h"
#include "platform/win/handle.h"

namespace velqor::process {

// What to start. The child gets our environment, and inherits no handle but its standard streams.
struct Command {
  std::string Path;  // taken as it is: there is no search
  std::vector<std::string> Arguments = {};
  std::string Dir = {};  // empty for our own working folder

  // Where the child splits its command line. An argument with one of these is quoted.
  std::string_view Separators = " \t";

  // Only needed until Start returns.
  const files::File* Stdin = nullptr;
  const files::File* Stdout = nullptr;

  // Whether the streams not given above are the null device, or absent.
  bool NullStreams = true;

  bool NewProcessGroup = false;
};

// A handle on a process. Dropping it leaves the process running.
class Process {
 public:
  static Result<Process> Start(const Command& command);
  static Process Current();

  // A running process, to be asked about and waited for but not killed.
  static Result<Process> Open(uint32_t id);

  // Opens the process that has the id of the one that started us. If that one has ended, this may be a stranger.
  static Result<Process> Parent();

  Process(win::Handle handle, uint32_t id) : handle_(std::move(handle)), id_(id) {}

  uint32_t ID() const { return id_; }
  void* NativeHandle() const { return handle_.get(); }

  Result<std::string> ExecutablePath() const;

  // Whether the process has ended, after waiting at most `timeout` for it.
  Result<bool> Wait(std::chrono::milliseconds timeout) const;

  // Of a process that has ended.
  Result<uint32_t> ExitCode() const;

  Status Kill() const;

 private:
  win::Handle handle_;
  uint32_t id_;
};

struct Pipe {
  files::File ReadEnd;
  files::File WriteEnd;
};

Result<Pipe> NewPipe();
bool IsPipe(const files::File& file);

// Up to `limit` of the bytes that wait in a pipe. They stay there, and the call does not wait for any.
Result<std::string> Peek(const files::File& readEnd, size_t limit);

struct Entry {
  uint32_t ID = 0;
  uint32_t ParentID = 0;
  std::string ExeName;  // without its folder
};

// The processes that run at this moment.
Result<std::vector<Entry>> List();

uint32_t CurrentID();

}  // namespace velqor::process
