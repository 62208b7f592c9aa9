#include "platform/http/session.h"

#include <windows.h>
// It needs the declarations above.
#include <winhttp.h>

#include "platform/win/win.h"

namespace velqor::http {
namespace {

Result<InternetHandle> openSession(const std::string& proxy) {
  const std::wstring name = win::Widen(proxy);
  InternetHandle session(
      proxy.empty() ? WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_NO_PROXY, nullptr, nullptr, WINHTTP_FLAG_ASYNC)
                    : WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_NAMED_PROXY, name.c_str(), nullptr, WINHTTP_FLAG_ASYNC));
  if (!session) return LastInternetError();

  // Where IPv6 is configured but dead, Windows would outwait our handshake time-out before it tried IPv4. Versions that
  // lack the option refuse it, and work as before.
  BOOL enabled = TRUE;
  WinHttpSetOption(session.get(), WINHTTP_OPTION_IPV6_FAST_FALLBACK, &enabled, sizeof enabled);
  return session;
}

}  // namespace

void InternetCloser::operator()(void* handle) const { WinHttpCloseHandle(handle); }

Error InternetError(uint32_t code) {
  switch (code) {
    case ERROR_WINHTTP_TIMEOUT: return Error("the server did not answer in time");
    case ERROR_WINHTTP_NAME_NOT_RESOLVED: return Error("no such host");
    case ERROR_WINHTTP_CANNOT_CONNECT: return Error("cannot connect to the server");
    case ERROR_WINHTTP_CONNECTION_ERROR: return Error("the connection was lost");
    case ERROR_WINHTTP_INVALID_SERVER_RESPONSE: return Error("malformed answer from the server");
    case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
    case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
    case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
    case ERROR_WINHTTP_SECURE_FAILURE:
    case ERROR_WINHTTP_SECURE_INVALID_CA:
    case ERROR_WINHTTP_SECURE_INVALID_CERT:
      return Error("cannot verify the server's certificate or secure the connection");
    default: return win::SystemError(code);
  }
}

Error LastInternetError() { return InternetError(GetLastError()); }

Result<std::shared_ptr<void>> SessionPool::Get(const std::string& proxy) {
  const std::scoped_lock lock(mutex_);
  const auto now = std::chrono::steady_clock::now();
  Session& session = sessions_[proxy];
  if (!session.Handle || now - session.LastUsed > idleTimeout_) session.Handle = TRY(openSession(proxy));
  session.LastUsed = now;
  return session.Handle;
}

}  // namespace velqor::http
