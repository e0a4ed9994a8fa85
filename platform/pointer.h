#pragma once
// The pointer's display counter: it starts at 0, each call moves it one up (show) or one
// down (hide), and the pointer is visible over the program's windows while it is 0 or more.
#include <cstdint>

namespace tarnex::platform {

class PointerCounter {
 public:
  std::int32_t ShowCursor(std::int32_t bShow);
  std::int32_t Count() const { return count_; }
  bool PointerVisible() const { return count_ >= 0; }

 private:
  std::int32_t count_ = 0;
};

}  // namespace tarnex::platform
