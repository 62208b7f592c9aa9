#include "app/workers.h"

#include <utility>

namespace velqor::app {

void Workers::Start(std::function<void()> work) {
  const std::lock_guard lock(mutex_);
  workers_.remove_if([](const Worker& worker) { return worker.Finished.load(); });
  Worker& worker = workers_.emplace_back();
  worker.Thread = std::jthread([&worker, work = std::move(work)] {
    work();
    worker.Finished = true;
  });
}

void Workers::Join() {
  // Dropping a worker joins its thread, which must happen outside the lock: that thread may be starting another.
  while (!takeAll().empty()) {
  }
}

std::list<Workers::Worker> Workers::takeAll() {
  const std::lock_guard lock(mutex_);
  return std::exchange(workers_, {});
}

}  // namespace velqor::app
