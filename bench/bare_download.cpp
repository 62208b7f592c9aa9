/*
 * Fetches one address with synchronous WinHTTP calls: the constructor blocks until the response
 * headers are in, and Read then pulls the body piece by piece.
 */
#include "bench/bare_download.h"

#include <windows.h>
// It needs the declarations above.
#include <winhttp.h>

#include "base/url/url.h"
#include "platform/win/win.h"
#include "support/matchers.h"

namespace velqor::bench {

BareDownload::BareDownload(std::string_view address) {
  const url::URL target = support::Must(url::Parse(address));
  const auto port = static_cast<INTERNET_PORT>(std::stoi(std::string(target.Port())));
  // Members are destroyed in reverse order, so the request's handle is released before its
  // connection's and its session's.
  const auto own = [](HINTERNET handle) { return Handle(handle, WinHttpCloseHandle); };
  session_ = own(WinHttpOpen(L"bench", WINHTTP_ACCESS_TYPE_NO_PROXY, nullptr, nullptr, 0));
  connection_ = own(WinHttpConnect(session_.get(), win::Widen(target.Hostname()).c_str(), port, 0));
  // The flags lack WINHTTP_FLAG_SECURE, so the request is plain HTTP whatever scheme the address
  // has.
  request_ = own(WinHttpOpenRequest(connection_.get(), L"GET", win::Widen(target.RequestTarget()).c_str(), nullptr,
                                    nullptr, nullptr, 0));
  if (!WinHttpSendRequest(request_.get(), nullptr, 0, nullptr, 0, 0, 0) ||
      !WinHttpReceiveResponse(request_.get(), nullptr)) {
    throw std::runtime_error(fmt::format("download {}: {}", address, win::LastError()));
  }
}

Result<size_t> BareDownload::Read(std::span<char> buffer) {
  DWORD count = 0;
  if (!WinHttpReadData(request_.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &count)) {
    return win::LastError();
  }
  // Success with a count of 0 marks the end of the body.
  return count;
}

}  // namespace velqor::bench
