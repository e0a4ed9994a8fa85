// Prints "visible" when the pointer's current image has at least one pixel that is not fully
// transparent, "hidden" when every pixel is. Exits 2 without a display or without XFixes.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 2;
  int eventBase = 0;
  int errorBase = 0;
  if (!XFixesQueryExtension(display, &eventBase, &errorBase)) return 2;
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (image == nullptr) return 2;
  bool visible = false;
  const unsigned long count = static_cast<unsigned long>(image->width) * image->height;
  for (unsigned long i = 0; i < count && !visible; ++i) {
    visible = ((image->pixels[i] >> 24) & 0xFF) != 0;  // ARGB, one pixel per long
  }
  std::printf("%s\n", visible ? "visible" : "hidden");
  XFree(image);
  XCloseDisplay(display);
  return 0;
}
