/*
 * Returns a top-level window's outer frame from its platform window when it has one.
 */
#include "platform/WindowFrame.h"

#include <QWidget>
#include <QWindow>

namespace platform {

QRect frameOf(const QWidget& window) {
    if (const QWindow* w = window.windowHandle()) return w->frameGeometry();
    return window.frameGeometry();
}

}  // namespace platform
