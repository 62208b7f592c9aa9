#include "support/python_bridge.h"

#ifdef _WIN32
#include <ws2tcpip.h>
#else
#include <netinet/in.h>
#include <spawn.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <stdexcept>

#include "base/errors/defer.h"
#include "support/locations.h"

namespace velqor::support {
namespace {

constexpr int StartSeconds = 60;

void require(bool succeeded, const std::string& action) {
  if (!succeeded) throw std::runtime_error("Python bridge: cannot " + action);
}

#ifdef _WIN32

intptr_t openSocket() {
  WSADATA unused;
  WSAStartup(MAKEWORD(2, 2), &unused);
  return WSASocketW(AF_INET, SOCK_STREAM, 0, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
}

void closeSocket(intptr_t socket) { closesocket(socket); }

std::string linuxPath(std::string_view path) {
  std::string converted(path.substr(std::string_view("Z:").size()));
  std::ranges::replace(converted, '\\', '/');
  return converted;
}

bool spawn(char* const* arguments) {
  using Spawn = LONG WINAPI(char* const* arguments, int wait);
  void* const function = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll"), "__wine_unix_spawnvp"));
  return function && reinterpret_cast<Spawn*>(function)(arguments, false) == 0;
}

#else

intptr_t openSocket() { return socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0); }
void closeSocket(intptr_t socket) { close(socket); }
std::string linuxPath(std::string_view path) { return std::string(path); }
bool spawn(char* const* arguments) {
  return posix_spawn(nullptr, *arguments, nullptr, nullptr, arguments, environ) == 0;
}

#endif

// Returns the port.
uint16_t listenOnLoopback(intptr_t listener) {
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  auto* const generic = reinterpret_cast<sockaddr*>(&address);
  socklen_t size = sizeof address;
  require(bind(listener, generic, size) == 0 && listen(listener, 1) == 0 && getsockname(listener, generic, &size) == 0,
          "listen");
  return ntohs(address.sin_port);
}

// Debian's own Python without site packages starts several times faster than what a user's PATH may lead to.
void startPython(uint16_t port) {
  const std::string script = linuxPath(SourceDir) + "/tests/support/python_bridge.py";
  std::string words[] = {"/usr/bin/python3", "-S", script, std::to_string(port), linuxPath(KeysDir),
                         linuxPath(BuildDir)};
  std::vector<char*> arguments;
  for (std::string& word : words) arguments.push_back(word.data());
  arguments.push_back(nullptr);
  require(spawn(arguments.data()), "start python3");
}

intptr_t acceptInTime(intptr_t listener) {
  fd_set waiting;
  FD_ZERO(&waiting);
  FD_SET(static_cast<uintptr_t>(listener), &waiting);
  timeval limit = {StartSeconds, 0};
  require(select(listener + 1, &waiting, nullptr, nullptr, &limit) == 1, "reach python3");
  return accept(listener, nullptr, nullptr);
}

// A message is a count and that many words; a word is a length and that many bytes. Numbers have 32 bits.
void sendMessage(intptr_t socket, const std::vector<std::string_view>& words) {
  std::string message;
  const auto addNumber = [&](uint32_t number) { message.append(reinterpret_cast<char*>(&number), sizeof number); };
  addNumber(words.size());
  for (const std::string_view word : words) {
    addNumber(word.size());
    message += word;
  }
  for (std::string_view rest = message; !rest.empty();) {
    const auto sent = send(socket, rest.data(), rest.size(), 0);
    require(sent > 0, "send");
    rest.remove_prefix(sent);
  }
}

void receive(intptr_t socket, char* target, size_t size) {
  for (size_t done = 0; done < size;) {
    const auto received = recv(socket, target + done, size - done, 0);
    require(received > 0, "receive");
    done += received;
  }
}

uint32_t receiveNumber(intptr_t socket) {
  uint32_t number = 0;
  receive(socket, reinterpret_cast<char*>(&number), sizeof number);
  return number;
}

std::vector<std::string> receiveMessage(intptr_t socket) {
  std::vector<std::string> words(receiveNumber(socket));
  for (std::string& word : words) {
    word.resize(receiveNumber(socket));
    receive(socket, word.data(), word.size());
  }
  return words;
}

}  // namespace

PythonBridge::PythonBridge() {
  const intptr_t listener = openSocket();
  const Defer stopListening([&] { closeSocket(listener); });
  startPython(listenOnLoopback(listener));
  socket_ = acceptInTime(listener);
}

// The other side hangs up by ending, so that nothing answers on its ports afterwards.
PythonBridge::~PythonBridge() {
  constexpr int Sending = 1;  // SD_SEND and SHUT_WR alike
  shutdown(socket_, Sending);
  char nothing = 0;
  recv(socket_, &nothing, 1, 0);
  closeSocket(socket_);
}

std::vector<std::string> PythonBridge::Call(const std::vector<std::string_view>& words) {
  const std::lock_guard lock(mutex_);
  sendMessage(socket_, words);
  std::vector<std::string> answer = receiveMessage(socket_);
  if (!answer.back().empty()) throw std::runtime_error(answer.back());
  answer.pop_back();
  return answer;
}

}  // namespace velqor::support
