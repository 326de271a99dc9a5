/*
 * A proxy over the named style that adds its own focus mark wherever the base outline would be
 * faint, and corrects disabled text colours when the palette is polished. drawPrimitive handles
 * three cases: line-edit frames and push-button panels are drawn by the base style and then marked
 * if needed; focus rectangles of other widgets are replaced by the mark, and only when focus came
 * from the keyboard; everything else passes through. drawFocusMark takes its colour from
 * focusMarkColour, and drawFocusFrame routes a widget's focus frame through that widget's style.
 */
#include "platform/FocusStyle.h"

#include "platform/Contrast.h"

#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QStyleOption>
#include <QWidget>

#include <utility>

namespace platform {

namespace {

// The style's own focus outline of fields, lists and push buttons does not
// reach 3:1 against what surrounds them.
bool ownOutlineFaint(const QPalette& palette, QPalette::ColorRole around) {
    // Treats the style's outline as the highlight colour darkened by 125 (brightness divided by
    // 1.25), measured against the given surrounding role.
    return contrast(palette.color(QPalette::Highlight).darker(125), palette.color(around)) <
           kFocusContrast;
}

}  // namespace

FocusStyle::FocusStyle(const QString& base) : QProxyStyle(base) {}

void FocusStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    const bool focused = option->state & State_HasFocus;
    const bool byKeys = option->state & State_KeyboardFocusChange;
    const QPalette& pal = option->palette;
    // Fields are marked on any focus, but push buttons only after keyboard focus changes (see the
    // condition two lines down).
    if (element == PE_FrameLineEdit || element == PE_PanelButtonCommand) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        const bool field = element == PE_FrameLineEdit;
        const QPalette::ColorRole around = field ? QPalette::Window : QPalette::Button;
        if (focused && (field || byKeys) && ownOutlineFaint(pal, around))
            drawFocusMark(*painter, option->rect, pal, pal.color(around));
        return;
    }
    // A push button's focus rectangle is left to the base style, because its panel has already
    // been marked in the branch above.
    if (element != PE_FrameFocusRect || qobject_cast<const QPushButton*>(widget)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Mouse focus draws nothing, since this branch replaces the base focus rectangle entirely.
    if (!byKeys) return;
    QColor background = pal.color(QPalette::Window);
    // A background passed in the option, as drawFocusFrame does, takes precedence over the window
    // colour.
    if (const auto* f = qstyleoption_cast<const QStyleOptionFocusRect*>(option);
        f && f->backgroundColor.isValid())
        background = f->backgroundColor;
    drawFocusMark(*painter, option->rect, pal, background);
}

void FocusStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                    QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    // Combo boxes are marked on any focus and measured against Window.
    if (control == CC_ComboBox && (option->state & State_HasFocus) &&
        ownOutlineFaint(option->palette, QPalette::Window))
        drawFocusMark(*painter, option->rect, option->palette,
                      option->palette.color(QPalette::Window));
}

void FocusStyle::polish(QPalette& palette) {
    // The base palette is applied first, so the corrections work on the final colours.
    QProxyStyle::polish(palette);
    makeDisabledTextReadable(palette);
}

QColor focusMarkColour(const QPalette& palette, const QColor& background) {
    // Uses the first of highlight and window text that reaches 3:1, and falls back to black or
    // white.
    for (const QColor& c : {palette.color(QPalette::Highlight), palette.color(QPalette::WindowText)})
        if (contrast(c, background) >= kFocusContrast) return c;
    return blackOrWhite(background);
}

void drawFocusMark(QPainter& painter, const QRect& rect, const QPalette& palette,
                   const QColor& background) {
    painter.save();
    // With antialiasing off, the 2-pixel line falls on whole pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(focusMarkColour(palette, background), kFocusMark);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const int half = kFocusMark / 2;
    // The rectangle is inset by half the pen width because the pen is centred on the path; with
    // kFocusMark 2 that is a 1-pixel inset, which keeps the line inside the rectangle.
    painter.drawRect(rect.adjusted(half, half, -half, -half));
    painter.restore();
}

void drawFocusFrame(QPainter& painter, const QWidget& widget, const QRect& rect,
                    const QColor& background) {
    QStyleOptionFocusRect o;
    // initFrom copies the widget's state flags and palette, so the focus and keyboard flags that
    // drawPrimitive tests come from the widget.
    o.initFrom(&widget);
    o.rect = rect;
    o.backgroundColor = background;
    widget.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &painter, &widget);
}

void makeDisabledTextReadable(QPalette& palette) {
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> roles[] = {
        {QPalette::WindowText, QPalette::Window},
        {QPalette::Text, QPalette::Base},
        {QPalette::ButtonText, QPalette::Button},
    };
    // Each disabled text role is checked against the disabled colour of its own background.
    for (const auto& [text, back] : roles) {
        const QColor background = palette.color(QPalette::Disabled, back);
        const QColor enabled = palette.color(QPalette::Active, text);
        // The enabled text is the target only if it reaches 4.5:1 itself; otherwise the target is
        // black or white.
        const QColor toward = contrast(enabled, background) >= kDisabledTextContrast
                                  ? enabled
                                  : blackOrWhite(background);
        palette.setColor(QPalette::Disabled, text,
                         standingOut(palette.color(QPalette::Disabled, text), background,
                                     kDisabledTextContrast, toward));
    }
}

}  // namespace platform
