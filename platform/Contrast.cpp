/*
 * Computes relative luminance from linearised colour channels, contrast ratios from it, and
 * colours picked or mixed until they reach a given ratio against a background; each function
 * builds on the one before.
 */
#include "platform/Contrast.h"

#include <algorithm>
#include <cmath>

namespace platform {

double luminance(const QColor& c) {
    auto linear = [](double v) {
        // Channel values from 0 to 1 are linearised: below the knee by a straight division, above
        // it by a power curve.
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    // The 0.05 keeps black from dividing by zero: black on white is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor blackOrWhite(const QColor& background) {
    const QColor black(Qt::black), white(Qt::white);
    return contrast(black, background) >= contrast(white, background) ? black : white;
}

QColor standingOut(const QColor& colour, const QColor& background, double ratio,
                   const QColor& toward) {
    constexpr int kSteps = 20;
    QColor c = colour;
    // Step i mixes t = i/20 of the way from the original, so at i = 20 the colour is exactly
    // `toward`. The result is the first step that reaches the ratio, or `toward` itself. Alpha
    // stays the original's.
    for (int i = 1; i <= kSteps && contrast(c, background) < ratio; ++i) {
        const double t = double(i) / kSteps;
        c = QColor::fromRgbF(float(colour.redF() + (toward.redF() - colour.redF()) * t),
                             float(colour.greenF() + (toward.greenF() - colour.greenF()) * t),
                             float(colour.blueF() + (toward.blueF() - colour.blueF()) * t),
                             colour.alphaF());
    }
    return c;
}

}  // namespace platform
