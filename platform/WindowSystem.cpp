/*
 * Turns X server events and the session's environment into facts about windows. A ConfigureNotify
 * event yields the size it carries. A Wayland session is recognised from the platform name, the
 * environment, or a screen named by XWayland.
 */
#include "platform/WindowSystem.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define KESTRAM_XCB 1
#endif

namespace platform {

std::optional<QSize> configuredSize(const QByteArray& eventType, const void* message) {
#ifdef KESTRAM_XCB
    if (eventType != "xcb_generic_event_t" || !message) return std::nullopt;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    // The high bit marks an event another client sent (the window manager).
    if ((e->response_type & 0x7f) != XCB_CONFIGURE_NOTIFY) return std::nullopt;
    // The event is a ConfigureNotify, so the same message is read as that larger struct to get its
    // width and height.
    const auto* c = static_cast<const xcb_configure_notify_event_t*>(message);
    return QSize(c->width, c->height);
#else
    static_cast<void>(eventType);
    static_cast<void>(message);
    return std::nullopt;
#endif
}

// XWayland names its screens XWAYLAND0, XWAYLAND1...
bool compositorKeepsWindowsFromRaising(const QWidget& window) {
    const QScreen* screen = window.screen();
    // Any one of the three signs is enough, so an X client under XWayland without WAYLAND_DISPLAY
    // is still recognised.
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ||
           qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
           (screen && screen->name().startsWith(QLatin1String("XWAYLAND")));
}

}  // namespace platform
