#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/url/url.h"
#include "platform/http/client.h"
#include "platform/http/session.h"

namespace velqor::http {

// One request and its answer, without redirects. WinHTTP works asynchronously and we wait for it, so that every wait
// can end at once with the context. After a failure, an exchange can only be dropped.
class Exchange final : public io::Reader {
 public:
  Exchange(cancel::Context context, const Options& options);
  ~Exchange() override;

  // Sends a GET and waits for the headers of the answer.
  Status Start(SessionPool& sessions, const url::URL& target, const std::vector<Header>& headers);

  int StatusCode() const;
  std::string Reason() const;
  std::string HeaderValue(std::string_view name) const;

  // -1 when the answer states none.
  int64_t ContentLength() const { return contentLength_; }

  // The body as it was sent.
  Result<size_t> Read(std::span<char> buffer) override;

 private:
  struct Mailbox;

  Status open(SessionPool& sessions, const url::URL& target);
  Status configure();
  Status send();
  Status logInToProxy(const url::URL& target);
  Status waitFor(const cancel::Context& patience, std::string_view late, const std::function<bool()>& ready);
  Status await(bool started, const cancel::Context& patience, std::string_view late);
  Status takeBody();
  std::string query(uint32_t what, const wchar_t* name = nullptr) const;

  cancel::Context context_;
  std::chrono::milliseconds handshakeTimeout_;
  std::chrono::milliseconds headerTimeout_;
  std::chrono::milliseconds idleTimeout_;
  int64_t contentLength_ = -1;
  int64_t received_ = 0;
  std::string taken_;        // the latest part of the body
  std::string_view unread_;  // what is left of it

  std::optional<url::URL> proxy_;  // with the login that it may ask for

  std::shared_ptr<Mailbox> mailbox_;
  std::shared_ptr<void> session_;
  InternetHandle connection_;
  InternetHandle request_;
};

}  // namespace velqor::http
