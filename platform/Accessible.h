// What a screen reader and a keyboard user need of the toolkit, installed
// once at start-up (the program's, and the test mains as the program does):
//  - the style with visible focus marks and readable disabled text
//    (FocusStyle), over the application's own style;
//  - the accessible interfaces of the platform's controls: a Grid is a table
//    whose fixed row and column are its column and row headers (a value
//    cell is read with them); a LinkBrowser exposes its links;
//  - the role a window is known by where the toolkit would guess wrong
//    (setAccessibleRole).
#pragma once

#include <QAccessible>

class QWidget;

namespace platform {

void installAccessibility();

// The window is known to a screen reader by this role (a help window as a
// dialog, not as a bare panel); its name stays its title or accessible name.
void setAccessibleRole(QWidget* window, QAccessible::Role role);

}  // namespace platform
