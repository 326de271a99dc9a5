/*
 * Gives the primary screen's size and scale, or the values a ScopedScreenSize injected. Both are
 * kept in function-local statics that each scope saves on entry and restores on exit, so scopes
 * nest.
 */
#include "platform/Screen.h"

#include <QGuiApplication>
#include <QScreen>

#include <optional>

namespace platform {

namespace {

std::optional<QSize>& injected() {
    static std::optional<QSize> size;
    return size;
}

std::optional<double>& injectedScale() {
    static std::optional<double> scale;
    return scale;
}

}  // namespace

QSize screenSize() {
    if (injected()) return *injected();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the size is an empty QSize.
    return screen ? screen->geometry().size() : QSize();
}

double screenScale() {
    // While a size is injected, the real screen's scale is never read.
    if (injected()) return injectedScale().value_or(1.0);
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

// The outer scope's scale is restored only when its size was injected too. Otherwise both are
// cleared.
ScopedScreenSize::ScopedScreenSize(QSize size, double scale)
    : previous_(injected().value_or(QSize())),
      hadPrevious_(injected().has_value()),
      previousScale_(injectedScale().value_or(1.0)) {
    injected() = size;
    injectedScale() = scale;
}

ScopedScreenSize::~ScopedScreenSize() {
    if (hadPrevious_) {
        injected() = previous_;
        injectedScale() = previousScale_;
    } else {
        injected().reset();
        injectedScale().reset();
    }
}

}  // namespace platform
