#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "base/cancel/context.h"

namespace velqor::selfupdate {

// Runs a blocking step on a thread of its own, and gives its result or, when the context ends first, the context's
// error. The step then goes on alone, so it must own everything that it touches.
template <class Step>
auto bounded(const cancel::Context& context, Step step) -> decltype(step()) {
  TRY(context.Check());

  struct Slot {
    std::mutex Mutex;
    std::condition_variable_any Filled;
    std::optional<decltype(step())> Outcome;
  };
  const auto slot = std::make_shared<Slot>();
  std::thread worker([slot, step = std::move(step)] {
    auto outcome = step();
    const std::lock_guard lock(slot->Mutex);
    slot->Outcome.emplace(std::move(outcome));
    slot->Filled.notify_one();
  });

  std::unique_lock lock(slot->Mutex);
  if (const Status filled = context.Wait(slot->Filled, lock, [&] { return slot->Outcome.has_value(); }); !filled) {
    // MinGW corrupts its list of threads when one is detached just as it ends. Our lock keeps this one from ending.
    worker.detach();
    return filled.error();
  }
  worker.join();
  return *std::move(slot->Outcome);
}

}  // namespace velqor::selfupdate
