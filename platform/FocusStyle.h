// The program's style: the desktop's own, with a focus mark that stands out
// in every palette and disabled text that can still be read.
//  - The focus mark the style draws around a control that holds the focus
//    (radio buttons, check boxes, the grid, the labels a keyboard reaches)
//    is a line kFocusMark pixels wide in the palette's highlight where it
//    reaches 3:1 against what it stands on, else in the text colour, or
//    black or white. As the toolkit does, it shows once the keyboard has
//    moved the focus in that window. Push buttons and fields keep the
//    style's own focus frame.
//  - Disabled text reaches 4.5:1 against its background: where the
//    palette's does not, it is mixed toward the enabled text until it does.
#pragma once

#include <QColor>
#include <QProxyStyle>

class QPainter;
class QPalette;
class QRect;

namespace platform {

inline constexpr int kFocusMark = 2;
inline constexpr double kFocusContrast = 3.0;
inline constexpr double kDisabledTextContrast = 4.5;

class FocusStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Over the style of that name (the application's).
    explicit FocusStyle(const QString& base);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
    using QProxyStyle::polish;
    void polish(QPalette& palette) override;
};

// The colour of the focus mark on that background.
QColor focusMarkColour(const QPalette& palette, const QColor& background);
// Draws the focus mark inside the rectangle.
void drawFocusMark(QPainter& painter, const QRect& rect, const QPalette& palette,
                   const QColor& background);
// Has the widget's style draw its focus frame in the rectangle, on that
// background (for a widget the style frames no focus of: a label, a grid).
void drawFocusFrame(QPainter& painter, const QWidget& widget, const QRect& rect,
                    const QColor& background);
// A palette whose disabled text reads (the style's polish step).
void makeDisabledTextReadable(QPalette& palette);

}  // namespace platform
