#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/cancel/context.h"
#include "base/errors/result.h"
#include "platform/http/client.h"
#include "update/updater/progress.h"

// The two kinds of request that the service makes. Both go only to addresses that trustedUpdateURL accepts.
namespace velqor::updater {

// For a client that follows a few redirects, and only to addresses that trustedUpdateURL accepts.
http::Options clientOptions();

// What the catalog and the release index answer with. Nothing has been verified yet.
struct SignedDocument {
  std::string JWS;
};

inline constexpr std::chrono::seconds JSONTimeout{45};

Result<SignedDocument> getJSON(const http::Client& client, const cancel::Context& context, std::string_view address,
                               std::chrono::milliseconds timeout = JSONTimeout);

// A file as a signed document describes it.
struct RemoteFile {
  std::string_view URL;
  std::string_view SHA256;
  int64_t Size = 0;               // not positive when it is unknown
  std::string_view WorkTag = {};  // of the operation that it is for, in the name of the partial download
};

// Judges a finished download, which still has a temporary name.
using FileCheck = std::function<Status(std::string_view path)>;

// Downloads a file, which replaces `destination` only once its size, its hash and `check` have passed.
Status fetchFile(const http::Client& client, const cancel::Context& context, const RemoteFile& remote,
                 std::string_view destination, const ProgressFunc& progress, const FileCheck& check = {});

}  // namespace velqor::updater
