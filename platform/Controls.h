// Small controls and units of the windows.
#pragma once

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <initializer_list>
#include <span>

namespace platform {

// A twip is 1/1440 inch at the screen's logical DPI, the DPI the fonts are
// drawn at, so a layout in twips grows with its text: 15 twips a pixel at
// 96 DPI, 10 at 144. Without a screen, 96 DPI.
double logicalDpi();
// Twips to pixels, rounded to the nearest pixel.
int twips(int t);
// A length of the layout given in pixels at 96 DPI (15 twips each).
int pixels(int p);

inline const QColor kReadOnlyBackground{224, 224, 224};

// Read-only box: a locked line edit with the grey background and black
// text (whatever the theme's text colour); its text can be selected and
// copied, and a long text shows its beginning. While it holds a text it is a
// stop of the Tab chain, read as its label (nameByLabel) and its value;
// empty, only a click gives it the focus.
class ReadOnlyBox : public QLineEdit {
    Q_OBJECT
public:
    explicit ReadOnlyBox(QWidget* parent = nullptr);
    QColor background() const;
};

// Turns an existing line edit into a read-only box: grey background, black text.
void makeReadOnly(QLineEdit* edit);

// A label's text as a screen reader should say it: markup and the access
// key's "&" removed, blanks simplified ("f<sub>ck</sub>" reads "fck").
QString readableText(const QLabel& label);

// Links a caption label to the control it names: the label becomes the
// control's buddy (a screen reader finds the label through it; over AT-SPI
// a combo box is named by its value and known by this label) and the
// control's accessible name is the label's readable text. The label's
// looks stay as they are.
void nameByLabel(QLabel* label, QWidget* control);
// A label over the controls of one row, their names parted by " - "
// ("Ancho - Ancho alma"): each control takes its part as its name. One
// control is named as above; with a count that does not match the parts,
// each takes the whole text.
void nameByLabel(QLabel* label, std::span<QWidget* const> controls);

// The widgets in this order in their window's Tab chain.
void setTabChain(std::initializer_list<QWidget*> widgets);

// A modifier key on its own (Shift, Ctrl, Alt, AltGr, Meta, Super, Hyper):
// not yet a key press of the user's.
bool isModifierKey(int key);

// A label the keyboard reaches: a stop of the Tab chain, read as its text,
// with the style's focus mark while it holds the focus. It is hidden until
// showText() (a blank label is nothing to read, and a screen reader would
// name it after its frame).
class ReadableLabel : public QLabel {
    Q_OBJECT
public:
    explicit ReadableLabel(QWidget* parent = nullptr);
    void showText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Notice label: white bold centred text on a coloured background; hidden
// until showNotice(); a reachable label (ReadableLabel).
class NoticeLabel : public ReadableLabel {
    Q_OBJECT
public:
    explicit NoticeLabel(QWidget* parent = nullptr);
    void showNotice(const QString& text, const QColor& background);
    QColor background() const;
    QColor foreground() const;
    // Shown by the program (true even while its window is not on screen).
    bool shown() const { return !isHidden(); }
};

// A command button that shows a picture only, known by its tip. The picture
// is drawn for the button's face: on a face black stands out from (a light
// palette) exactly as drawn; on a dark one, each of its colours that does
// not reach 4.5:1 against the face is lightened toward the button's text
// colour (or white) until it does. It is drawn again when the palette
// changes.
class PictureButton : public QPushButton {
    Q_OBJECT
public:
    using Drawing = std::function<void(QPainter&)>;
    // A picture of `size` pixels on a transparent, antialiased canvas.
    PictureButton(const QString& tip, QSize size, Drawing drawing, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void drawPicture();

    QSize size_;
    Drawing drawing_;
};

// The picture as it shows on that face (PictureButton's rule).
QImage pictureForFace(const QImage& picture, const QColor& face, const QColor& ink);

}  // namespace platform
