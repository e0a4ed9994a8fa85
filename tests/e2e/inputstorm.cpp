// inputstorm LEFT TOP WIDTH HEIGHT MOVES CLICK_EVERY [MOVES_PER_SECOND]
// Sends MOVES pointer jumps to points inside the rectangle through XTest, with a press and
// release of button 1 (and every other time button 3) after every CLICK_EVERY moves: as fast
// as the server takes them, or held to MOVES_PER_SECOND. The points follow a fixed pseudo-random walk, and no
// two moves in a row land on the same point. Prints the numbers of moves and clicks sent.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double nowSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7 && argc != 8) {
    std::fprintf(stderr, "usage: inputstorm LEFT TOP WIDTH HEIGHT MOVES CLICK_EVERY [MOVES_PER_SECOND]\n");
    return 2;
  }
  const int left = std::atoi(argv[1]);
  const int top = std::atoi(argv[2]);
  const int width = std::atoi(argv[3]);
  const int height = std::atoi(argv[4]);
  const long moves = std::atol(argv[5]);
  const long clickEvery = std::atol(argv[6]);
  const double perSecond = argc == 8 ? std::atof(argv[7]) : 0;
  if (width < 2 || height < 2 || moves < 1 || clickEvery < 1) return 2;

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 2;
  int eventBase = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) return 2;

  std::uint32_t state = 12345;
  const auto next = [&state](int range) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(range));
  };
  const double start = nowSeconds();
  long clicks = 0;
  int lastX = -1;
  int lastY = -1;
  for (long i = 1; i <= moves; ++i) {
    int x = left + next(width);
    const int y = top + next(height);
    if (x == lastX && y == lastY) x = x + 1 < left + width ? x + 1 : x - 1;
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    lastX = x;
    lastY = y;
    if (i % clickEvery == 0) {
      const unsigned int button = (clicks % 2 == 0) ? 1 : 3;
      XTestFakeButtonEvent(display, button, True, CurrentTime);
      XTestFakeButtonEvent(display, button, False, CurrentTime);
      ++clicks;
    }
    if (i % 256 == 0) {
      XSync(display, False);
      if (perSecond > 0) {
        const double ahead = static_cast<double>(i) / perSecond - (nowSeconds() - start);
        if (ahead > 0) {
          const timespec pause{
              static_cast<time_t>(ahead),
              static_cast<long>((ahead - static_cast<double>(static_cast<time_t>(ahead))) * 1e9)};
          nanosleep(&pause, nullptr);
        }
      }
    }
  }
  XSync(display, False);
  std::printf("moves=%ld clicks=%ld seconds=%.1f\n", moves, clicks, nowSeconds() - start);
  XCloseDisplay(display);
  return 0;
}
