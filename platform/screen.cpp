/*
 * Converts the primary screen's pixel size to twips, unless a test has set a size, which wins
 * until cleared.
 */
#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <optional>

namespace tarnex::platform {

namespace {
std::optional<ScreenTwips> g_testScreen;
}

ScreenTwips Screen() {
  if (g_testScreen) return *g_testScreen;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return {0, 0, 15};
  const double dpi = screen->logicalDotsPerInch();
  // At 120 dpi a pixel is 1440 / 120 = 12 twips, so 1920 pixels give 23040.
  const double tpp = dpi > 0 ? 1440.0 / dpi : 15.0;
  const QSize size = screen->geometry().size();
  return {size.width() * tpp, size.height() * tpp, tpp};
}

void SetScreenForTests(int widthPx, int heightPx, double twipsPerPixel) {
  g_testScreen = ScreenTwips{widthPx * twipsPerPixel, heightPx * twipsPerPixel, twipsPerPixel};
}

void ClearScreenForTests() { g_testScreen.reset(); }

}  // namespace tarnex::platform
