// What the window system the program runs on tells and allows: the size an
// X server's event gives a window, and whether a compositor lets a program
// raise its own windows.
#pragma once

#include <QSize>

#include <optional>

class QByteArray;
class QWidget;

namespace platform {

// The size in device pixels that an X server's ConfigureNotify event gives
// its window (a native event of type "xcb_generic_event_t"); nothing for
// any other event. A window manager that refuses a size answers with this
// event at the size it keeps, which the toolkit passes on only when it
// differs from the last size it reported.
std::optional<QSize> configuredSize(const QByteArray& eventType, const void* message);

// A Wayland compositor lets no program raise a window, also the X windows
// of its XWayland: true when `window` is shown by one, natively or as an X
// client (which is not always told the Wayland socket).
bool compositorKeepsWindowsFromRaising(const QWidget& window);

}  // namespace platform
