/*
 * Sets a wait override cursor only when an application exists, and active_ makes release restore
 * it only once.
 */
#include "platform/Hourglass.h"

#include <QApplication>
#include <QCursor>

namespace platform {

Hourglass::Hourglass() {
    if (qApp) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        active_ = true;
    }
}

void Hourglass::release() {
    if (!active_) return;
    active_ = false;
    QApplication::restoreOverrideCursor();
}

}  // namespace platform
