/*
 * Holds the main window in a QPointer, so mainWindow returns null once that widget is destroyed.
 */
#include "platform/MainWindow.h"

#include <QPointer>
#include <QWidget>

namespace platform {

namespace {

QPointer<QWidget>& mainWindowRef() {
    static QPointer<QWidget> window;
    return window;
}

}  // namespace

void setMainWindow(QWidget* window) { mainWindowRef() = window; }

QWidget* mainWindow() { return mainWindowRef(); }

}  // namespace platform
