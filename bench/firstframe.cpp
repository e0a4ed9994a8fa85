// firstframe LEFT TOP WIDTH HEIGHT PROGRAM [ARGS...]
// Becomes PROGRAM (same process id, so the caller can watch and end it) and, from a
// detached helper, watches the screen until the rectangle's middle row or middle column
// shows a pixel that is not black. The helper then prints the time from the exec to that
// moment, "first frame after N.N ms", or "no frame within 20 s", and ends.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

std::int64_t nowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

bool anyLit(Display* display, Window root, int x, int y, unsigned int w, unsigned int h) {
  XImage* image = XGetImage(display, root, x, y, w, h, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  bool lit = false;
  for (int j = 0; j < static_cast<int>(h) && !lit; ++j) {
    for (int i = 0; i < static_cast<int>(w) && !lit; ++i) lit = (XGetPixel(image, i, j) & 0xFFFFFF) != 0;
  }
  XDestroyImage(image);
  return lit;
}

void watch(int left, int top, int width, int height, std::int64_t execNs) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::printf("no display\n");
    return;
  }
  const Window root = DefaultRootWindow(display);
  const int midX = left + width / 2;
  const int midY = top + height / 2;
  while (nowNs() - execNs < 20'000'000'000) {
    if (anyLit(display, root, left, midY, static_cast<unsigned int>(width), 1) ||
        anyLit(display, root, midX, top, 1, static_cast<unsigned int>(height))) {
      std::printf("first frame after %.1f ms\n", static_cast<double>(nowNs() - execNs) / 1e6);
      std::fflush(stdout);
      return;
    }
    const timespec pause{0, 200'000};
    nanosleep(&pause, nullptr);
  }
  std::printf("no frame within 20 s\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: firstframe LEFT TOP WIDTH HEIGHT PROGRAM [ARGS...]\n");
    return 2;
  }
  const int left = std::atoi(argv[1]);
  const int top = std::atoi(argv[2]);
  const int width = std::atoi(argv[3]);
  const int height = std::atoi(argv[4]);
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return 2;

  const pid_t child = fork();
  if (child < 0) return 2;
  if (child == 0) {
    // The helper leaves at once, so that its own child, the watcher, belongs to no one here.
    if (fork() != 0) _exit(0);
    close(pipeFds[1]);
    std::int64_t execNs = 0;
    if (read(pipeFds[0], &execNs, sizeof execNs) != static_cast<ssize_t>(sizeof execNs)) _exit(2);
    watch(left, top, width, height, execNs);
    _exit(0);
  }
  waitpid(child, nullptr, 0);
  close(pipeFds[0]);
  const std::int64_t execNs = nowNs();
  if (write(pipeFds[1], &execNs, sizeof execNs) != static_cast<ssize_t>(sizeof execNs)) return 2;
  execvp(argv[5], argv + 5);
  return 127;
}
