/*
 * Converts twips and 96-DPI pixels to screen pixels, and builds small controls for keyboard and
 * screen-reader use: read-only boxes, focusable labels, notice labels and picture buttons
 * recoloured for a dark face. Labels name controls through readableText, which strips markup and
 * access-key ampersands. pictureForFace uses the contrast functions to lighten pixels, and
 * ReadableLabel draws the focus style's frame while it is focused.
 */
#include "platform/Controls.h"

#include "platform/Contrast.h"
#include "platform/FocusStyle.h"

#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QTextDocumentFragment>

#include <cmath>

namespace platform {

double logicalDpi() {
    // Only a GUI application has screens; a core application, or none at all, gives null, and a
    // missing or zero DPI falls back to 96.
    const QScreen* s = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                           ? QGuiApplication::primaryScreen()
                           : nullptr;
    const double dpi = s ? s->logicalDotsPerInchY() : 0;
    return dpi > 0 ? dpi : 96.0;
}

// There are 1440 twips to an inch: 300 twips at 96 DPI is 300*96/1440 = 20 pixels, and 30 pixels
// at 144 DPI.
int twips(int t) { return static_cast<int>(std::lround(t * logicalDpi() / 1440.0)); }

// One pixel at 96 DPI is 15 twips, so pixels(10) gives 10 at 96 DPI and 150*144/1440 = 15 at 144
// DPI.
int pixels(int p) { return twips(15 * p); }

void makeReadOnly(QLineEdit* edit) {
    edit->setReadOnly(true);
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, kReadOnlyBackground);
    // The background is forced, so is the text: a dark theme's light text
    // would not read on the grey.
    p.setColor(QPalette::Text, Qt::black);
    edit->setPalette(p);
}

ReadOnlyBox::ReadOnlyBox(QWidget* parent) : QLineEdit(parent) {
    makeReadOnly(this);
    // A click gives it the focus, so its text can be selected and copied;
    // Tab reaches it once it has something to read.
    setFocusPolicy(Qt::ClickFocus);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Empty text leaves click focus only, so Tab passes over an empty box.
        setFocusPolicy(text.isEmpty() ? Qt::ClickFocus : Qt::StrongFocus);
    });
    // Every text comes from the program: show its beginning. Writing the
    // same text again moves the cursor to its end without a text change, so
    // the cursor itself is watched, but left alone while the user is in the
    // box selecting text.
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] {
        if (!hasFocus() && cursorPosition() != 0) setCursorPosition(0);
    });
}

QColor ReadOnlyBox::background() const { return palette().color(QPalette::Base); }

ReadableLabel::ReadableLabel(QWidget* parent) : QLabel(parent) {
    setFocusPolicy(Qt::StrongFocus);
    hide();
}

void ReadableLabel::showText(const QString& text) {
    setText(text);
    show();
}

void ReadableLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    // The frame is drawn over the label's own painting, only while it has focus, against the
    // colour of its background role.
    if (!hasFocus()) return;
    QPainter p(this);
    drawFocusFrame(p, *this, rect(), palette().color(backgroundRole()));
}

NoticeLabel::NoticeLabel(QWidget* parent) : ReadableLabel(parent) {
    setAutoFillBackground(true);
    setAlignment(Qt::AlignCenter);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
}

void NoticeLabel::showNotice(const QString& text, const QColor& background) {
    QPalette p = palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
    showText(text);
}

QColor NoticeLabel::background() const { return palette().color(QPalette::Window); }
QColor NoticeLabel::foreground() const { return palette().color(QPalette::WindowText); }

QString readableText(const QLabel& label) {
    const QString text = label.text();
    const Qt::TextFormat format = label.textFormat();
    // Rich text, or auto text that looks rich, is turned into plain text through an HTML fragment,
    // so tags such as sub vanish and their content stays.
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text)))
        return QTextDocumentFragment::fromHtml(text).toPlainText().simplified();
    // "&&" shows one "&"; a single "&" marks the access key.
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An '&' moves on to the next character and keeps that one: "A&&B" gives "A&B", "&File"
        // gives "File", and a trailing '&' is dropped.
        if (text[i] == QLatin1Char('&') && ++i == text.size()) break;
        plain += text[i];
    }
    return plain.simplified();
}

void nameByLabel(QLabel* label, QWidget* control) {
    label->setBuddy(control);
    control->setAccessibleName(readableText(*label));
}

void nameByLabel(QLabel* label, std::span<QWidget* const> controls) {
    if (controls.size() == 1) {
        nameByLabel(label, controls.front());
        return;
    }
    const QString text = readableText(*label);
    // Unlike the one-control case, no control becomes the label's buddy here. An empty span names
    // nothing, and a split that does not match the count gives each control the whole text.
    const QStringList parts = text.split(QStringLiteral(" - "));
    for (std::size_t i = 0; i < controls.size(); ++i)
        controls[i]->setAccessibleName(
            qsizetype(controls.size()) == parts.size() ? parts[qsizetype(i)] : text);
}

PictureButton::PictureButton(const QString& tip, QSize size, Drawing drawing, QWidget* parent)
    : QPushButton(parent), size_(size), drawing_(std::move(drawing)) {
    setToolTip(tip);
    setAccessibleName(tip);
    setIconSize(size);
    // The picture is drawn once here; changeEvent redraws it on a palette change, because the face
    // and text colours decide how it is recoloured.
    drawPicture();
}

void PictureButton::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) drawPicture();
}

void PictureButton::drawPicture() {
    QImage picture(size_, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        drawing_(p);
    }
    const QPalette& pal = palette();
    setIcon(QIcon(QPixmap::fromImage(
        pictureForFace(picture, pal.color(QPalette::Button), pal.color(QPalette::ButtonText)))));
}

QImage pictureForFace(const QImage& picture, const QColor& face, const QColor& ink) {
    constexpr double kDrawn = 3.0;     // what black must reach for the picture to stay as drawn
    constexpr double kLightened = 4.5;  // what each colour is lightened to
    // A face on which black reaches 3:1 keeps the picture as drawn: a white face gives 21:1.
    if (contrast(Qt::black, face) >= kDrawn) return picture;
    // The text colour is the target only when it reaches 4.5:1 on the face itself; otherwise white
    // is.
    const QColor toward = contrast(ink, face) >= kLightened ? ink : QColor(Qt::white);
    // The image is converted to non-premultiplied ARGB so each pixel's colour can be read and
    // rewritten while its alpha is kept. Fully transparent pixels are skipped.
    QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if (qAlpha(line[x]) == 0) continue;
            const QColor c = standingOut(QColor::fromRgb(line[x]), face, kLightened, toward);
            line[x] = qRgba(c.red(), c.green(), c.blue(), qAlpha(line[x]));
        }
    }
    return img;
}

void setTabChain(std::initializer_list<QWidget*> widgets) {
    QWidget* previous = nullptr;
    for (QWidget* w : widgets) {
        // Each pair links the previous widget to the next; a list of one widget or none sets
        // nothing.
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

}  // namespace platform
