/*
 * Empties both X11 title properties of a window, the old WM_NAME and the UTF-8 _NET_WM_NAME, and
 * does nothing on other platforms.
 */
#include "platform/nativetitle.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <string_view>

namespace tarnex::platform {

namespace {

xcb_atom_t atom(xcb_connection_t* c, std::string_view name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.data());
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
  if (reply == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t a = reply->atom;
  // The caller owns the reply, which xcb allocates with malloc.
  std::free(reply);
  return a;
}

}  // namespace

void ClearNativeTitle(QWidget& window) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) return;  // not on X
  xcb_connection_t* c = x11->connection();
  if (c == nullptr) return;
  // winId() makes the native window if there is none yet.
  const auto id = static_cast<xcb_window_t>(window.winId());
  const xcb_atom_t netWmName = atom(c, "_NET_WM_NAME");
  const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
  // Zero elements in replace mode leave the property present but empty.
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
  if (netWmName != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, netWmName, utf8, 8, 0, nullptr);
  }
  // xcb only queues requests; this sends them.
  xcb_flush(c);
}

}  // namespace tarnex::platform
