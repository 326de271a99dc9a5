/*
 * Implements the frameless splash window. Inside a sunken box it shows the product picture, the
 * name, the version, a comment and an author line. It closes after the timer interval, on any key
 * that is not a modifier, or on a left click on any part except the picture and the name.
 * Form_Load sets the shared flag Presentacion_Visible, starts the timer, sizes the window and
 * centres it on the primary screen. Every close goes through closeEvent, which clears the flag and
 * stops the timer, and WA_DeleteOnClose then deletes the window. Dibujo_Producto paints the
 * picture afresh on each call, and the about box uses it too.
 */
#include "app/FM_PRESENTACION.h"

#include "app/Fuente_Arial.h"
#include "engine/General.h"
#include "platform/Accessible.h"
#include "platform/Controls.h"
#include "platform/Picture.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

FM_PRESENTACION::FM_PRESENTACION(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FM_PRESENTACION"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    // StrongFocus lets the splash take key presses itself, and event() turns them into a close.
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setFrameShadow(QFrame::Sunken);

    Image1 = new QLabel(Frame1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(Dibujo_Producto());
    Image1->setFixedSize(447, 231);

    auto etiqueta = [this](const char* nombre, const QString& texto, double puntos,
                           bool negrita) {
        auto* l = new QLabel(texto, Frame1);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setFont(Fuente_Arial(puntos, negrita));
        // Word wrap lets the longer comment break within the width the 447-pixel picture sets,
        // instead of widening the window.
        l->setWordWrap(true);
        return l;
    };
    LB_NOMBRE = etiqueta("LB_NOMBRE", QStringLiteral("Vorlant"), 21.75, true);
    LB_VERSION = etiqueta("LB_VERSION", QStringLiteral("Versión " KESTRAM_VERSION), 11.25, true);
    LB_COMENTARIOS = etiqueta(
        "LB_COMENTARIOS",
        QStringLiteral("Programa de cálculo del refuerzo de secciones mediante fibra de "
                       "carbono VORLANT®."),
        9.75, false);
    LB_AUTOR = etiqueta("LB_AUTOR", QStringLiteral("Kestram, 2026"), 9.75, false);
    LB_AUTOR->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // It has no caption: a screen reader knows it by its name and version,
    // and reads its comment.
    platform::setAccessibleRole(this, QAccessible::Window);
    setAccessibleName(LB_NOMBRE->text() + QLatin1Char(' ') + LB_VERSION->text());
    setAccessibleDescription(LB_COMENTARIOS->text());

    auto* dentro = new QVBoxLayout(Frame1);
    dentro->setContentsMargins(12, 12, 12, 12);
    dentro->setSpacing(6);
    dentro->addWidget(Image1, 0, Qt::AlignHCenter);
    dentro->addWidget(LB_NOMBRE);
    dentro->addWidget(LB_VERSION);
    dentro->addWidget(LB_COMENTARIOS);
    dentro->addWidget(LB_AUTOR);

    auto* fuera = new QVBoxLayout(this);
    fuera->setContentsMargins(8, 8, 8, 8);
    fuera->addWidget(Frame1);
    // SetFixedSize ties the window to its content's size hint, so adjustSize in Form_Load gives
    // the final size.
    fuera->setSizeConstraint(QLayout::SetFixedSize);

    // A child takes its own mouse presses, so the window would never see a click on one. The
    // filter goes on the frame and on every child, and eventFilter decides per control.
    for (QObject* o : {static_cast<QObject*>(Frame1), static_cast<QObject*>(Image1),
                       static_cast<QObject*>(LB_NOMBRE), static_cast<QObject*>(LB_VERSION),
                       static_cast<QObject*>(LB_COMENTARIOS),
                       static_cast<QObject*>(LB_AUTOR)})
        o->installEventFilter(this);

    TM = new QTimer(this);
    TM->setObjectName(QStringLiteral("TM"));
    // A coarse timer may fire up to 5 % early: the splash stays its 15 s.
    TM->setTimerType(Qt::PreciseTimer);
    connect(TM, &QTimer::timeout, this, &FM_PRESENTACION::TM_Timer);
}

void FM_PRESENTACION::Form_Load(int intervalo) {
    // The flag is set before the timer starts, so a timeout finds it set unless the splash has
    // already closed.
    General::Caso.Presentacion_Visible = true;
    TM->start(intervalo);
    // adjustSize sets the fixed size before rect() is read. The screen's centre minus the window's
    // own centre is then its top-left; with no primary screen the window stays where it is.
    adjustSize();
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

void FM_PRESENTACION::TM_Timer() {
    // The flag check makes a timeout after the splash was unloaded do nothing.
    if (General::Caso.Presentacion_Visible) close();
}

void FM_PRESENTACION::Form_Unload() {
    General::Caso.Presentacion_Visible = false;
    // Stopping the timer keeps it from firing again on a window that is closing.
    TM->stop();
}

void FM_PRESENTACION::closeEvent(QCloseEvent* e) {
    Form_Unload();
    // The close is always accepted; the splash never refuses one.
    e->accept();
}

bool FM_PRESENTACION::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress:  // any key, whatever its code
        // A modifier alone is not a key press yet: with Ctrl+R the splash
        // closes on the R, which then goes no further.
        if (!platform::isModifierKey(static_cast<QKeyEvent*>(e)->key())) close();
        // True is returned for a modifier too, so no key press reaches QWidget::event.
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // Presses on the window's own margin go through the same click logic as its children, with
        // the window itself as the watched object.
        return eventFilter(this, e);
    default:
        return QWidget::event(e);
    }
}

// A click is a left press and release on the same control. The picture and
// the name take their clicks and do nothing; every other part closes.
bool FM_PRESENTACION::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, e);
    auto* me = static_cast<QMouseEvent*>(e);
    // Other buttons are swallowed and leave any pending left press untouched.
    if (me->button() != Qt::LeftButton) return true;
    if (e->type() == QEvent::MouseButtonPress) {
        // This records which control got the press; a release counts only on that same control.
        pulsado_ = watched;
        return true;
    }
    // For example, pressing on LB_AUTOR, dragging off and releasing outside its rect fails
    // contains(), so the splash stays.
    const bool clic = pulsado_ == watched && static_cast<QWidget*>(watched)->rect().contains(
                                                 me->position().toPoint());
    pulsado_ = nullptr;
    if (clic && watched != Image1 && watched != LB_NOMBRE) close();
    // Every left press and release is consumed here, so no child handles one itself.
    return true;
}

namespace {

// Paints the 447 x 231 image that Dibujo_Producto asks for: a dark vertical gradient, diagonal
// strands, a translucent middle band with the name in 22-point bold, and a 2-pixel gold border.
void Pintar_Producto(QImage& pm) {
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fondo(0, 0, 0, 231);
    fondo.setColorAt(0, QColor(38, 44, 52));
    fondo.setColorAt(1, QColor(12, 14, 18));
    p.fillRect(pm.rect(), fondo);
    // A woven-sheet pattern: two families of thin diagonal strands.
    p.setPen(QPen(QColor(70, 78, 90), 1));
    // Starting at x = -231 lets the 45-degree strands across the 231-pixel height still reach the
    // left edge. With step 9 that gives 76 start points, from -231 to 444.
    for (int x = -231; x < 447; x += 9) {
        p.drawLine(x, 231, x + 231, 0);
        p.drawLine(x, 0, x + 231, 231);
    }
    // The 60-pixel band from y 86 is centred, since 86 + 30 = 116 is the middle of 231 rounded up.
    p.fillRect(QRect(0, 86, 447, 60), QColor(0, 0, 0, 170));
    p.setPen(QColor(230, 200, 40));
    p.setFont(Fuente_Arial(22, true));
    p.drawText(QRect(0, 86, 447, 60), Qt::AlignCenter, QStringLiteral("KESTRAM - VORLANT®"));
    p.setPen(QPen(QColor(230, 200, 40), 2));
    // The 445 x 229 rect at (1,1) puts the 2-pixel pen's centre line one pixel in, so the whole
    // stroke falls inside the image.
    p.drawRect(QRectF(1, 1, 445, 229));
}

}  // namespace

QPixmap FM_PRESENTACION::Dibujo_Producto() {
    // The size is fixed at 447 x 231, matching the label sizes fixed in this splash and in the
    // about box.
    return QPixmap::fromImage(
        platform::drawPicture(QSize(447, 231), QImage::Format_RGB32, Pintar_Producto));
}
