#pragma once
// The screen's size in twips: pixels times 1440 / logical dots per inch (15 at 96 dpi).

namespace tarnex::platform {

struct ScreenTwips {
  double width;
  double height;
  double twipsPerPixel;
};

// The primary screen, or the size a test has set.
ScreenTwips Screen();
// Tests: a screen of widthPx x heightPx pixels at twipsPerPixel.
void SetScreenForTests(int widthPx, int heightPx, double twipsPerPixel);
void ClearScreenForTests();

}  // namespace tarnex::platform
