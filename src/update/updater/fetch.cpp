#include "update/updater/fetch.h"

#include "base/json/json.h"
#include "base/path/path.h"
#include "base/text/text.h"
#include "core/fsutil/hash.h"
#include "core/fsutil/temporary.h"
#include "core/version/version.h"
#include "platform/files/files.h"
#include "update/updater/cancellable_reader.h"
#include "update/updater/trusted_url.h"

namespace velqor::updater {

constexpr auto JSONMembers(json::For<SignedDocument>) { return std::tuple{json::Always("jws", &SignedDocument::JWS)}; }

namespace {

using Clock = std::chrono::steady_clock;

constexpr int MaxRequests = 8;  // the first, and seven redirects
constexpr uint64_t MaxJSONSize = 4 * io::MiB;
constexpr int64_t MaxDownloadSize = io::GiB;
constexpr std::chrono::milliseconds ReportInterval{100};

Status checkRedirect(const std::string& address, int requests) {
  if (requests >= MaxRequests) return Error("too many redirects");
  TRY(trustedUpdateURL(address));
  return {};
}

// The answer of a server that is about to send a file of an acceptable size.
Result<http::Response> requestFile(const http::Client& client, const cancel::Context& context,
                                   const RemoteFile& remote) {
  const std::vector<http::Header> headers{{"User-Agent", version::UserAgent()}, {"Accept-Encoding", "identity"}};
  Result<http::Response> response = client.Get(context, {std::string(remote.URL), headers});
  if (!response) return context.Done() ? ErrCancelled : response.error().Wrapped("download package");
  if (!response->Successful()) return Errorf("download package: HTTP {}", response->StatusText);

  const int64_t stated = response->ContentLength;
  if (remote.Size > 0 && stated >= 0 && stated != remote.Size) {
    return Errorf("package size mismatch: server {}, manifest {}", stated, remote.Size);
  }
  if (std::max(remote.Size, stated) > MaxDownloadSize) return Error("package is too large");
  return response;
}

// Writes and hashes the body in one pass.
Result<fsutil::Hashed> receive(const cancel::Context& context, http::Response& response, const RemoteFile& remote,
                               fsutil::PendingFile& file, const ProgressFunc& progress) {
  const int64_t limit = remote.Size > 0 ? remote.Size : MaxDownloadSize;
  const int64_t total = remote.Size > 0 ? remote.Size : response.ContentLength;
  int64_t received = 0;
  Clock::time_point reported = Clock::now();
  const auto store = [&](std::string_view piece) -> Status {
    received += std::ssize(piece);
    if (received > limit) return Error("package exceeds size limit");
    TRY(file.Write(piece));
    if (Clock::now() - reported > ReportInterval) {
      report(progress, Stage::Download, received, total, "Downloading package");
      reported = Clock::now();
    }
    return {};
  };
  CancellableReader body(context, *response.Body, "read package");
  return fsutil::HashStream(body, store, static_cast<uint64_t>(limit) + 1);
}

Status checkReceived(const fsutil::Hashed& received, const RemoteFile& remote) {
  if (remote.Size > 0 && std::cmp_not_equal(received.Size, remote.Size)) {
    return Errorf("package size mismatch: received {}, expected {}", received.Size, remote.Size);
  }
  if (!text::EqualFold(received.SHA256, remote.SHA256)) {
    return Errorf("SHA-256 mismatch: got {}, expected {}", received.SHA256, remote.SHA256);
  }
  return {};
}

// Another launcher on the data folder may have put the very same bytes at the destination while these arrived, and
// Windows refuses to replace a file that someone reads. Its copy then serves as well as ours, which goes.
Status publish(fsutil::PendingFile& file, std::string_view destination, std::string_view sha256) {
  const Status published = file.Publish();
  if (!published && !fsutil::HasHash(destination, sha256)) return published.error().Wrapped("store package");
  return {};
}

}  // namespace

http::Options clientOptions() { return {.CheckRedirect = checkRedirect}; }

Result<SignedDocument> getJSON(const http::Client& client, const cancel::Context& context, std::string_view address,
                               std::chrono::milliseconds timeout) {
  TRY(trustedUpdateURL(address));
  const http::Request request{
      .URL = std::string(address),
      .Headers = {{"User-Agent", version::UserAgent()},
                  {"Accept", "application/json"},
                  {"Content-Type", "application/json"}},
      .AcceptGzip = true,
  };
  const cancel::Context limited = context.WithTimeout(timeout);
  const http::Response response = TRY(client.Get(limited, request), "update request");
  if (!response.Successful()) return Errorf("update request: HTTP {}", response.StatusText);

  const std::string body = TRY(io::ReadAll(*response.Body, MaxJSONSize + 1));
  if (body.size() > MaxJSONSize) return Error("update response is too large");
  return TRY(json::Unmarshal<SignedDocument>(body), "parse update response");
}

Status fetchFile(const http::Client& client, const cancel::Context& context, const RemoteFile& remote,
                 std::string_view destination, const ProgressFunc& progress, const FileCheck& check) {
  TRY(files::MkdirAll(path::Dir(destination)));
  TRY(trustedUpdateURL(remote.URL));
  http::Response response = TRY(requestFile(client, context, remote));

  const std::string infix = remote.WorkTag.empty() ? ".part-" : fmt::format(".part-{}-", remote.WorkTag);
  auto file = TRY(fsutil::PendingFile::Create(destination, infix));
  const fsutil::Hashed received = TRY(receive(context, response, remote, file, progress));
  TRY(file.Finish());
  TRY(checkReceived(received, remote));
  if (check) TRY(check(file.Path()));
  TRY(checkCancelled(context));
  TRY(publish(file, destination, remote.SHA256));

  const auto size = static_cast<int64_t>(received.Size);
  report(progress, Stage::Download, size, size, "Download complete");
  return {};
}

}  // namespace velqor::updater
