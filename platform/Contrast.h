// How much colours stand apart, as the accessibility guidelines measure it,
// and colours made to stand out against a background.
#pragma once

#include <QColor>

namespace platform {

// Relative luminance, 0 (black) to 1 (white).
double luminance(const QColor& c);
// Contrast ratio of two colours, 1 to 21.
double contrast(const QColor& a, const QColor& b);
// Black or white, whichever stands out more against the background.
QColor blackOrWhite(const QColor& background);
// The colour itself when it reaches `ratio` against the background; else
// mixed toward `toward` in small steps until it does (at most `toward`).
QColor standingOut(const QColor& colour, const QColor& background, double ratio,
                   const QColor& toward);

}  // namespace platform
