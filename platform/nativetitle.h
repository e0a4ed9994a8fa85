#pragma once
// Gives a top-level window no title at all on the display. Qt never lets a window's title be
// empty (it falls back to the application's name), so the window system's title properties
// are cleared after Qt has made the native window.
class QWidget;

namespace tarnex::platform {

void ClearNativeTitle(QWidget& window);

}  // namespace tarnex::platform
