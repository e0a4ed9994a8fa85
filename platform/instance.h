#pragma once
// The single-instance check: a per-user lock file held with flock() for as long as the
// program runs. The kernel drops the lock when the process ends in any way, so a crashed
// or killed copy never blocks the next start, and a live copy's lock is never taken over.
#include <string>

namespace tarnex::platform {

class InstanceLock {
 public:
  InstanceLock() = default;
  ~InstanceLock() { Release(); }
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // True when this process now holds the lock; false when another copy holds it.
  bool Acquire();
  void Release();
  bool Held() const { return fd_ >= 0; }

  // $XDG_RUNTIME_DIR/tarnex-picture-saver.lock, or a per-user file in the temp folder.
  static std::string LockPath();

 private:
  int fd_ = -1;
};

}  // namespace tarnex::platform
