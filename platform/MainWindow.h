// The program's main window: what a box is centred on when no window of the
// program is active (as right after another box closed).
#pragma once

class QWidget;

namespace platform {

// nullptr: none.
void setMainWindow(QWidget* window);
QWidget* mainWindow();

}  // namespace platform
