// The placing of a window over another: centred on it, and measured again
// once the window manager has framed it.
#pragma once

class QWidget;

namespace platform {

// Moves a top-level window so that its outer frame, title bar included, is
// centred on the outer frame of `over`, kept inside the free area of that
// window's screen. A window not shown yet has no frame of its own: the frame
// margins of `over` stand in for it (the same window manager draws both).
// Once the window manager has framed the window, its frame is measured and
// the window moved again by what it is off (at most a few times).
void centerOnWindow(QWidget& window, const QWidget& over);

}  // namespace platform
