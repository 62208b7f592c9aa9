#include "platform/http/exchange.h"

#include <windows.h>
// It needs the declarations above.
#include <winhttp.h>

#include <algorithm>
#include <array>
#include <utility>

#include "base/text/text.h"
#include "platform/http/proxy.h"
#include "platform/win/win.h"

namespace velqor::http {

// Where WinHTTP's threads leave the outcome of a step, and the bytes that it read. The system may still write here long
// after a request was abandoned, so the request's handle holds a share of it until its very last notification.
//
// The body comes in small pieces, and a change of threads for each would cost more than the piece itself. So each
// notification starts the next step, until the body has ended or enough of it waits to be taken.
struct Exchange::Mailbox {
  using Share = std::shared_ptr<Mailbox>;

  static constexpr size_t ReadAhead = 256 * io::KiB;

  std::mutex Mutex;
  std::condition_variable_any Changed;
  bool Connected = false;
  std::optional<Status> Outcome;  // of a step before the body, or of the whole body
  std::string Body;               // read, and not yet taken
  bool Paused = true;

  std::array<char, 64 * io::KiB> Landing;
  DWORD_PTR Context = 0;  // the handle's share, as WinHTTP passes it around

  // Keeps the handle from being closed while a step is started. A step may complete, and so start the next, at once.
  std::recursive_mutex Starting;
  HINTERNET Request = nullptr;  // null once the request is abandoned

  void Post(Status outcome) {
    const std::scoped_lock lock(Mutex);
    Outcome = std::move(outcome);
    Changed.notify_all();
  }

  // Before the request is sent again.
  void Disconnect() {
    const std::scoped_lock lock(Mutex);
    Connected = false;
  }

  void PostConnected() {
    const std::scoped_lock lock(Mutex);
    Connected = true;
    Changed.notify_all();
  }

  void Resume() {
    std::unique_lock lock(Mutex);
    if (!std::exchange(Paused, false)) return;
    lock.unlock();
    AskWhatArrived();
  }

  void AskWhatArrived() {
    const std::scoped_lock lock(Starting);
    if (Request && !WinHttpQueryDataAvailable(Request, nullptr)) Post(LastInternetError());
  }

  // Asking for more than has arrived could block inside WinHTTP, where no cancellation reaches.
  void Fetch(DWORD arrived) {
    const DWORD wanted = std::clamp<DWORD>(arrived, 1, static_cast<DWORD>(Landing.size()));
    const std::scoped_lock lock(Starting);
    if (Request && !WinHttpReadData(Request, Landing.data(), wanted, nullptr)) Post(LastInternetError());
  }

  void Store(DWORD count) {
    if (count == 0) return Post({});
    std::unique_lock lock(Mutex);
    Body.append(Landing.data(), count);
    const bool full = Paused = Body.size() >= ReadAhead;
    lock.unlock();
    Changed.notify_all();
    if (!full) AskWhatArrived();
  }

  static void CALLBACK Notify(HINTERNET, DWORD_PTR context, DWORD event, void* details, DWORD size) {
    const auto* share = reinterpret_cast<Share*>(context);
    if (!share) return;
    switch (event) {
      case WINHTTP_CALLBACK_STATUS_SENDING_REQUEST: return Share(*share)->PostConnected();
      case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
      case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE: return Share(*share)->Post({});
      case WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE: return Share(*share)->Fetch(*static_cast<DWORD*>(details));
      case WINHTTP_CALLBACK_STATUS_READ_COMPLETE: return Share(*share)->Store(size);
      case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
        return Share(*share)->Post(InternetError(static_cast<WINHTTP_ASYNC_RESULT*>(details)->dwError));
      case WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING: delete share;
    }
  }
};

namespace {

template <class T>
Status setOption(const InternetHandle& handle, DWORD option, T value) {
  if (!WinHttpSetOption(handle.get(), option, &value, sizeof value)) return LastInternetError();
  return {};
}

// Of the schemes that a proxy offers, those that need no more than a user name and a password.
DWORD strongestScheme(DWORD offered) {
  for (const DWORD scheme : {WINHTTP_AUTH_SCHEME_NEGOTIATE, WINHTTP_AUTH_SCHEME_NTLM, WINHTTP_AUTH_SCHEME_DIGEST,
                             WINHTTP_AUTH_SCHEME_BASIC}) {
    if (offered & scheme) return scheme;
  }
  return 0;
}

Result<std::string> sessionName(const std::optional<url::URL>& proxy) {
  if (!proxy) return "";
  return proxy->Port().empty() ? fmt::format("{}:{}", text::TrimSuffix(proxy->Host, ":"), TRY(PortOf(*proxy)))
                               : proxy->Host;
}

}  // namespace

Exchange::Exchange(cancel::Context context, const Options& options)
    : context_(std::move(context)),
      handshakeTimeout_(options.HandshakeTimeout),
      headerTimeout_(options.HeaderTimeout),
      idleTimeout_(options.IdleTimeout),
      mailbox_(std::make_shared<Mailbox>()) {}

Exchange::~Exchange() {
  const std::scoped_lock lock(mailbox_->Starting);
  mailbox_->Request = nullptr;
}

Status Exchange::Start(SessionPool& sessions, const url::URL& target, const std::vector<Header>& headers) {
  TRY(context_.Check());
  TRY(open(sessions, target));
  TRY(configure());
  for (const auto& [name, value] : headers) {
    const std::wstring line = win::Widen(name + ": " + value);
    if (!WinHttpAddRequestHeaders(request_.get(), line.c_str(), static_cast<DWORD>(line.size()),
                                  WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE)) {
      return LastInternetError();
    }
  }

  TRY(send());
  if (StatusCode() == HTTP_STATUS_PROXY_AUTH_REQ && proxy_ && proxy_->UserInfo) TRY(logInToProxy(target));

  const auto length = text::ParseUnsigned(HeaderValue("Content-Length"));
  if (length && HeaderValue("Transfer-Encoding").empty())
    contentLength_ = static_cast<int64_t>(std::min<uint64_t>(*length, INT64_MAX));
  return {};
}

Status Exchange::open(SessionPool& sessions, const url::URL& target) {
  if (target.Scheme != "https" && target.Scheme != "http")
    return Errorf("unsupported protocol scheme {}", text::Quote(target.Scheme));
  proxy_ = TRY(ProxySettings::FromEnvironment().For(target));
  session_ = TRY(sessions.Get(TRY(sessionName(proxy_))));

  // WinHTTP wants an IPv6 address in its brackets.
  const std::string_view name = target.Hostname();
  const std::wstring host = win::Widen(name.contains(':') ? fmt::format("[{}]", name) : name);
  connection_.reset(WinHttpConnect(session_.get(), host.c_str(), TRY(PortOf(target)), 0));
  if (!connection_) return LastInternetError();

  const DWORD flags = WINHTTP_FLAG_ESCAPE_DISABLE | WINHTTP_FLAG_ESCAPE_DISABLE_QUERY |
                      (target.Scheme == "https" ? WINHTTP_FLAG_SECURE : 0);
  request_.reset(WinHttpOpenRequest(connection_.get(), L"GET", win::Widen(target.RequestTarget()).c_str(), nullptr,
                                    nullptr, nullptr, flags));
  if (!request_) return LastInternetError();
  return {};
}

Status Exchange::configure() {
  TRY(setOption<DWORD>(request_, WINHTTP_OPTION_DISABLE_FEATURE, WINHTTP_DISABLE_REDIRECTS | WINHTTP_DISABLE_COOKIES));
  TRY(setOption<DWORD>(request_, WINHTTP_OPTION_AUTOLOGON_POLICY, WINHTTP_AUTOLOGON_SECURITY_LEVEL_HIGH));

  // The time-outs that count are ours. The system's come later, and only free what an abandoned request still holds.
  const auto backstop = static_cast<int>(2 * std::max({handshakeTimeout_, headerTimeout_, idleTimeout_}).count());
  if (!WinHttpSetTimeouts(request_.get(), backstop, backstop, backstop, backstop)) return LastInternetError();
  TRY(setOption<DWORD>(request_, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, backstop));

  constexpr DWORD Events =
      WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_SEND_REQUEST | WINHTTP_CALLBACK_FLAG_HANDLES;
  if (WinHttpSetStatusCallback(request_.get(), Mailbox::Notify, Events, 0) == WINHTTP_INVALID_STATUS_CALLBACK) {
    return LastInternetError();
  }
  auto share = std::make_unique<Mailbox::Share>(mailbox_);
  TRY(setOption(request_, WINHTTP_OPTION_CONTEXT_VALUE, share.get()));
  mailbox_->Request = request_.get();
  mailbox_->Context = reinterpret_cast<DWORD_PTR>(share.release());
  return {};
}

Status Exchange::send() {
  mailbox_->Disconnect();
  if (!WinHttpSendRequest(request_.get(), nullptr, 0, nullptr, 0, 0, mailbox_->Context)) return LastInternetError();
  TRY(waitFor(context_.WithTimeout(handshakeTimeout_), "TLS handshake timeout",
              [&] { return mailbox_->Connected || mailbox_->Outcome; }));

  constexpr std::string_view Late = "timeout awaiting response headers";
  const cancel::Context patience = context_.WithTimeout(headerTimeout_);
  TRY(await(true, patience, Late));
  return await(WinHttpReceiveResponse(request_.get(), nullptr), patience, Late);
}

// The login goes out only when the proxy asks for it, in the strongest scheme that both sides know, and only once: a
// proxy that refuses it would refuse it again.
Status Exchange::logInToProxy(const url::URL& target) {
  // A challenge that offers nothing that we know leaves the 407 as the answer.
  DWORD offered = 0, first = 0, asking = 0;
  if (!WinHttpQueryAuthSchemes(request_.get(), &offered, &first, &asking)) return {};
  const DWORD scheme = strongestScheme(offered);
  if (scheme == 0) return {};

  const auto [user, password] = text::Cut(*proxy_->UserInfo, ":").value_or(std::pair{*proxy_->UserInfo, ""});
  if (!WinHttpSetCredentials(request_.get(), WINHTTP_AUTH_TARGET_PROXY, scheme, win::Widen(url::Unescape(user)).c_str(),
                             win::Widen(url::Unescape(password)).c_str(), nullptr)) {
    return LastInternetError();
  }
  TRY(send());
  if (StatusCode() != HTTP_STATUS_PROXY_AUTH_REQ) return {};
  return Errorf("{}: HTTP {}\nThe proxy {} refused the user name and password in {}.", ErrProxyLoginRefused,
                text::Trim(fmt::format("{} {}", StatusCode(), Reason())), proxy_->Host, ProxyVariable(target));
}

Status Exchange::waitFor(const cancel::Context& patience, std::string_view late, const std::function<bool()>& ready) {
  std::unique_lock lock(mailbox_->Mutex);
  if (patience.Wait(mailbox_->Changed, lock, ready)) return {};
  TRY(context_.Check());
  return Error(std::string(late));
}

// Waits for the step that WinHTTP has just `started`.
Status Exchange::await(bool started, const cancel::Context& patience, std::string_view late) {
  if (!started) return LastInternetError();
  std::optional<Status> outcome;
  TRY(waitFor(patience, late, [&] { return (outcome = std::exchange(mailbox_->Outcome, std::nullopt)).has_value(); }));
  return *outcome;
}

// Waits for more of the body, and leaves `unread_` empty only at its end.
Status Exchange::takeBody() {
  mailbox_->Resume();
  TRY(waitFor(context_.WithTimeout(idleTimeout_), "the server stopped sending",
              [&] { return !mailbox_->Body.empty() || mailbox_->Outcome; }));

  const std::scoped_lock lock(mailbox_->Mutex);
  taken_.clear();
  taken_.swap(mailbox_->Body);
  unread_ = taken_;
  return unread_.empty() ? *mailbox_->Outcome : Status();
}

Result<size_t> Exchange::Read(std::span<char> buffer) {
  TRY(context_.Check());
  if (unread_.empty()) TRY(takeBody());
  const size_t count = unread_.copy(buffer.data(), buffer.size());
  if (count == 0 && received_ < contentLength_) return io::ErrUnexpectedEnd;
  unread_.remove_prefix(count);
  received_ += count;
  return count;
}

int Exchange::StatusCode() const {
  return static_cast<int>(text::ParseUnsigned(query(WINHTTP_QUERY_STATUS_CODE)).value_or(0));
}

std::string Exchange::Reason() const { return query(WINHTTP_QUERY_STATUS_TEXT); }

std::string Exchange::HeaderValue(std::string_view name) const {
  return query(WINHTTP_QUERY_CUSTOM, win::Widen(name).c_str());
}

std::string Exchange::query(uint32_t what, const wchar_t* name) const {
  DWORD bytes = 0;
  WinHttpQueryHeaders(request_.get(), what, name, nullptr, &bytes, nullptr);
  std::wstring value(bytes / sizeof(wchar_t), L'\0');
  if (value.empty() || !WinHttpQueryHeaders(request_.get(), what, name, value.data(), &bytes, nullptr)) return {};
  return win::Narrow(value.substr(0, bytes / sizeof(wchar_t)));
}

}  // namespace velqor::http
