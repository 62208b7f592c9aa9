#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/cancel/context.h"
#include "base/errors/result.h"
#include "update/updater/progress.h"

namespace velqor::http {
class Client;
}

// The two kinds of request that the service makes. Redirects are followed only to addresses that trustedUpdateURL
// accepts.
namespace velqor::updater {

// What the catalog and the release index answer with. Nothing has been verified yet.
struct SignedDocument {
  std::string JWS;
};

inline constexpr std::chrono::seconds JSONTimeout{45};

Result<SignedDocument> getJSON(http::Client& client, const cancel::Context& context, std::string_view address,
                               std::chrono::milliseconds timeout = JSONTimeout);

// A file as a signed document describes it.
struct RemoteFile {
  std::string_view URL;
  std::string_view SHA256;
  int64_t Size = 0;  // not positive when it is unknown
};

// Judges a finished download, which still has a temporary name.
using FileCheck = std::function<Status(std::string_view path)>;

// Downloads a file, which replaces `destination` only once its size, its hash and `check` have passed.
Status fetchFile(http::Client& client, const cancel::Context& context, const RemoteFile& remote,
                 std::string_view destination, const ProgressFunc& progress, const FileCheck& check = {});

}  // namespace velqor::updater
