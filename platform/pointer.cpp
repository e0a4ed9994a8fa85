/*
 * Keeps a show/hide count and sets or lifts Qt's blank override cursor to match.
 */
#include "platform/pointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace tarnex::platform {

std::int32_t PointerCounter::ShowCursor(std::int32_t bShow) {
  const bool wasVisible = PointerVisible();
  count_ += bShow != 0 ? 1 : -1;
  // Qt stacks override cursors, so only crossings act: 0 to -1 blanks, -1 to -2 does nothing.
  if (wasVisible && !PointerVisible()) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
  } else if (!wasVisible && PointerVisible()) {
    QGuiApplication::restoreOverrideCursor();
  }
  return count_;
}

}  // namespace tarnex::platform
