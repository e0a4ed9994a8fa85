// mapwatch SECONDS PROGRAM [ARGS...]
// Runs the program and counts the top-level windows that get mapped on the display while it
// runs. Prints "maps=N exit=S" once the program has ended, S being its exit status (or
// "signal-N"). A program still running after SECONDS is killed; then it prints
// "maps=N exit=timeout" and exits 3.
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

double nowSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

int drainMaps(Display* display, Window root) {
  int maps = 0;
  while (XPending(display) > 0) {
    XEvent e;
    XNextEvent(display, &e);
    if (e.type == MapNotify && e.xmap.event == root) ++maps;
  }
  return maps;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: mapwatch SECONDS PROGRAM [ARGS...]\n");
    return 2;
  }
  const double limit = std::atof(argv[1]);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 2;
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const pid_t child = fork();
  if (child < 0) return 2;
  if (child == 0) {
    close(ConnectionNumber(display));
    execvp(argv[2], argv + 2);
    _exit(127);
  }

  const double start = nowSeconds();
  int maps = 0;
  int status = 0;
  bool ended = false;
  while (!ended) {
    pollfd pfd{ConnectionNumber(display), POLLIN, 0};
    poll(&pfd, 1, 10);
    maps += drainMaps(display, root);
    ended = waitpid(child, &status, WNOHANG) == child;
    if (!ended && nowSeconds() - start > limit) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      XSync(display, False);
      maps += drainMaps(display, root);
      std::printf("maps=%d exit=timeout\n", maps);
      return 3;
    }
  }
  XSync(display, False);
  maps += drainMaps(display, root);
  const std::string exitText =
      WIFEXITED(status) ? std::to_string(WEXITSTATUS(status)) : "signal-" + std::to_string(WTERMSIG(status));
  std::printf("maps=%d exit=%s\n", maps, exitText.c_str());
  XCloseDisplay(display);
  return 0;
}
