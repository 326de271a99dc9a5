// The outer frame of a top-level window, title bar included, as the window
// manager draws it now.
#pragma once

#include <QRect>

class QWidget;

namespace platform {

// QWidget::frameGeometry() keeps the frame the toolkit knew at the
// window's last move or resize: after a window manager takes its frame
// away and draws it again (full screen and back) without moving the
// client, it is stale. This one is the platform window's.
QRect frameOf(const QWidget& window);

}  // namespace platform
