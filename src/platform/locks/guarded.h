#pragma once

#include <mutex>
#include <shared_mutex>
#include <utility>

namespace velqor::locks {

// A reader/writer lock for std::unique_lock and std::shared_lock. It is not recursive. It stands in for
// std::shared_mutex, which loses updates in MinGW when several threads take a new one at once.
class RWLock {
 public:
  RWLock() = default;
  RWLock(const RWLock&) = delete;
  RWLock& operator=(const RWLock&) = delete;

  void lock();
  void unlock();
  void lock_shared();
  void unlock_shared();

 private:
  void* native_ = nullptr;
};

// A pointer to a guarded value that holds the value's lock for as long as it lives.
template <class T, class Lock>
class [[nodiscard]] Locked {
 public:
  Locked(T& value, RWLock& lock) : lock_(lock), value_(&value) {}

  T& operator*() const { return *value_; }
  T* operator->() const { return value_; }

 private:
  Lock lock_;
  T* value_;
};

// A value that can only be reached under its lock.
template <class T>
class Guarded {
 public:
  using Reading = Locked<const T, std::shared_lock<RWLock>>;
  using Writing = Locked<T, std::unique_lock<RWLock>>;

  Guarded() = default;
  explicit Guarded(T value) : value_(std::move(value)) {}

  Reading Read() const { return {value_, lock_}; }
  Writing Write() { return {value_, lock_}; }

 private:
  mutable RWLock lock_;
  T value_{};
};

}  // namespace velqor::locks
