#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "base/cancel/context.h"
#include "base/json/json.h"
#include "platform/files/file.h"
#include "update/selfupdate/message_reader.h"
#include "update/updater/launcher_release.h"

namespace velqor::updater {

constexpr auto JSONMembers(json::For<LauncherRelease>) {
  using R = LauncherRelease;
  return std::tuple{json::Always("version", &R::Version),   json::Always("channel", &R::Channel),
                    json::Always("platform", &R::Platform), json::Always("architecture", &R::Architecture),
                    json::Always("url", &R::URL),           json::Always("sha256", &R::SHA256),
                    json::Always("size", &R::Size)};
}

}  // namespace velqor::updater

// How the launcher hands an update to its helper, over the helper's standard streams, one JSON value a line:
//
//   launcher                      helper
//   the Offer                ->
//                            <-   "ready"
//   "commit"                 ->
//                            <-   "accepted"
//   sets the lock and exits
//
// A helper that gives up sends its error's text in place of the next answer.
namespace velqor::selfupdate {

// For the exchange, and again for each thing that the helper then waits for.
inline constexpr std::chrono::seconds HandoffTimeout{60};

struct Offer {
  updater::LauncherRelease Release;
  std::string OldSHA256;
};

constexpr auto JSONMembers(json::For<Offer>) {
  return std::tuple{json::Always("Release", &Offer::Release), json::Always("OldSHA256", &Offer::OldSHA256)};
}

// One side's two pipe ends. Calls block, so they run in `bounded`, whose workers share the ownership.
class Channel {
 public:
  Channel(files::File input, files::File output) : input_(std::move(input)), output_(std::move(output)) {}
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  template <class Message>
  Status Send(const Message& message) {
    return output_.Write(json::Marshal(message) + '\n');
  }

  template <class Message>
  Result<Message> Receive() {
    Message message;
    TRY(json::Decode(TRY(reader_.Next()), message));
    return message;
  }

 private:
  files::File input_;
  files::File output_;
  MessageReader reader_{input_};
};

// The launcher's side: starts the helper, runs the exchange and then `signalCommit`. After a failure the helper is
// gone.
Status handoff(const cancel::Context& context, const std::string& recoveryPath, const Offer& offer,
               const std::function<Status()>& signalCommit);

// The helper's side, once it has received the offer and found nothing wrong with it.
Status accept(Channel& launcher);

}  // namespace velqor::selfupdate
