// The screen size the frame tests at start: the primary screen's size in
// pixels, and the scale the desktop draws at (its device pixel ratio, 1.5
// at 150 %); tests inject others with ScopedScreenSize.
#pragma once

#include <QSize>

namespace platform {

QSize screenSize();
// The size is in pixels at this scale: at 1.5 a 1366 x 768 screen is 911 x 512.
double screenScale();

class ScopedScreenSize {
public:
    explicit ScopedScreenSize(QSize size, double scale = 1.0);
    ~ScopedScreenSize();
    ScopedScreenSize(const ScopedScreenSize&) = delete;
    ScopedScreenSize& operator=(const ScopedScreenSize&) = delete;

private:
    QSize previous_;
    bool hadPrevious_;
    double previousScale_;
};

}  // namespace platform
