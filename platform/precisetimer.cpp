/*
 * Wraps a one-shot timerfd whose expiry wakes Qt's event loop and calls onFire. NowUs and ArmAt
 * share one monotonic microsecond clock, so a deadline is NowUs plus a delay. Without a
 * descriptor, arming does nothing.
 */
#include "platform/precisetimer.h"

#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cstdint>

namespace tarnex::platform {

PreciseTimer::PreciseTimer() {
  fd_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (fd_ >= 0) {
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { fired(); });
  }
}

PreciseTimer::~PreciseTimer() {
  // The notifier must go while its descriptor is still open.
  notifier_.reset();
  if (fd_ >= 0) ::close(fd_);
}

std::int64_t PreciseTimer::NowUs() const {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

void PreciseTimer::ArmAt(std::int64_t dueUs) {
  if (fd_ < 0) return;
  if (dueUs <= 0) dueUs = 1;  // an all-zero value would disarm the timer
  itimerspec deadline{};
  deadline.it_value.tv_sec = static_cast<time_t>(dueUs / 1000000);
  // 2500000 us becomes 2 s and 500000000 ns.
  deadline.it_value.tv_nsec = static_cast<long>((dueUs % 1000000) * 1000);
  armed_ = ::timerfd_settime(fd_, TFD_TIMER_ABSTIME, &deadline, nullptr) == 0;
}

void PreciseTimer::Cancel() {
  if (fd_ < 0) return;
  itimerspec disarmed{};
  ::timerfd_settime(fd_, 0, &disarmed, nullptr);
  std::uint64_t expirations = 0;
  [[maybe_unused]] const ssize_t n = ::read(fd_, &expirations, sizeof expirations);  // drop a pending expiry
  armed_ = false;
}

void PreciseTimer::fired() {
  std::uint64_t expirations = 0;
  // Reading clears the expiry; left unread, it would wake the loop again and again.
  if (::read(fd_, &expirations, sizeof expirations) != static_cast<ssize_t>(sizeof expirations)) return;
  if (!armed_) return;
  // Cleared first, so onFire can arm the next step.
  armed_ = false;
  if (onFire) onFire();
}

}  // namespace tarnex::platform
