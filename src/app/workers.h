#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

namespace velqor::app {

// Background threads that are all joined in the end. Those that have finished are let go whenever another starts.
class Workers {
 public:
  ~Workers() { Join(); }

  void Start(std::function<void()> work);

  // Waits for every thread, also for those that start meanwhile.
  void Join();

 private:
  struct Worker {
    std::atomic<bool> Finished = false;
    std::jthread Thread;
  };

  std::list<Worker> takeAll();

  std::mutex mutex_;
  std::list<Worker> workers_;
};

}  // namespace velqor::app
