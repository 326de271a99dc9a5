/*
 * Builds the fixed-size about box: a bold title and version, the product picture that
 * FM_PRESENTACION paints, a credit line with a small painted logo, an etched separator and an
 * "Aceptar" button that accepts the dialog. The frame's about command first asks the open design
 * window to collect its fields into the shared case. Only when that collection does not fail is
 * the box centred over the frame and run modally. The layout fixes the box's size, and it is
 * activated in the constructor so that size is set before the box is placed.
 */
#include "app/FM_ACERCADE.h"

#include "app/FM_PRESENTACION.h"
#include "app/Fuente_Arial.h"
#include "app/MDI_PRINCIPAL.h"
#include "engine/General.h"
#include "platform/Centring.h"
#include "platform/Modal.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// An etched line: grey over white.
QWidget* Separador(QWidget* padre) {
    // The height of 2 holds exactly the two 1-pixel borders of the style sheet, grey above and
    // white below. The selector by object name keeps the rule off the labels, which are QFrames
    // too.
    auto* linea = new QFrame(padre);
    linea->setObjectName(QStringLiteral("Separador"));
    linea->setFixedHeight(2);
    linea->setAutoFillBackground(false);
    linea->setFrameShape(QFrame::NoFrame);
    linea->setStyleSheet(QStringLiteral(
        "QFrame#Separador { border-top: 1px solid rgb(128,128,128);"
        " border-bottom: 1px solid rgb(255,255,255); }"));
    return linea;
}

}  // namespace

FM_ACERCADE::FM_ACERCADE(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FM_ACERCADE"));
    setWindowTitle(QStringLiteral("Acerca de VORLANT®"));

    // Every text label is made the same way: it is parented to the dialog, which deletes it,
    // named, and given an Arial font of the size and weight asked.
    auto etiqueta = [this](const char* nombre, const QString& texto, double puntos,
                           bool negrita) {
        auto* l = new QLabel(texto, this);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setFont(Fuente_Arial(puntos, negrita));
        return l;
    };
    lblTitle = etiqueta("lblTitle", QStringLiteral("KESTRAM - VORLANT®"), 9.75, true);
    lblVersion = etiqueta("lblVersion", QStringLiteral("Versión " KESTRAM_VERSION), 9.75, true);
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(FM_PRESENTACION::Dibujo_Producto());
    // The fixed size matches the 447 x 231 picture, so the label neither stretches nor crops it.
    Image2->setFixedSize(447, 231);
    Label1 = etiqueta("Label1", QStringLiteral("Programa realizado por "), 8.25, false);
    Label2 = etiqueta("Label2", QStringLiteral("Lumbrera"), 11.25, true);
    Label3 = etiqueta("Label3", QStringLiteral("ingeniería"), 8.25, false);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(Dibujo_Logo());
    Image1->setFixedSize(60, 39);
    cmdOK = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // As default button, Enter anywhere in the box presses Aceptar, and accept() ends the modal
    // run.
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    cmdOK->setMinimumWidth(90);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* credito = new QHBoxLayout;
    // With no spacing and bottom alignment, the 8.25-point and 11.25-point words sit on one bottom
    // edge and read as a single line. Only 4 pixels separate the last word, and the stretch pushes
    // the logo to the right.
    credito->setSpacing(0);
    credito->addWidget(Label1, 0, Qt::AlignBottom);
    credito->addWidget(Label2, 0, Qt::AlignBottom);
    credito->addSpacing(4);
    credito->addWidget(Label3, 0, Qt::AlignBottom);
    credito->addStretch();
    credito->addWidget(Image1);

    auto* abajo = new QHBoxLayout;
    abajo->addStretch();
    abajo->addWidget(cmdOK);

    auto* todo = new QVBoxLayout(this);
    todo->setContentsMargins(12, 12, 12, 12);
    todo->addWidget(lblTitle);
    todo->addWidget(lblVersion);
    todo->addWidget(Image2, 0, Qt::AlignHCenter);
    todo->addLayout(credito);
    todo->addWidget(Separador(this));
    todo->addLayout(abajo);
    // SetFixedSize makes the box exactly its layout's size hint, so the user cannot resize it.
    todo->setSizeConstraint(QLayout::SetFixedSize);
    todo->activate();  // its fixed size is known before it is placed
}

// Paints the 60 x 39 logo on a transparent pixmap: an orange disc of 31 pixels at (4,4), crossed
// by a dark-blue bar 34 x 6 from x 22 to 56 and another 6 x 22 from y 10 to 32.
QPixmap FM_ACERCADE::Dibujo_Logo() {
    QPixmap pm(60, 39);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 160, 20));
    p.drawEllipse(QRectF(4, 4, 31, 31));
    p.setBrush(QColor(30, 60, 120));
    p.drawRect(QRectF(22, 18, 34, 6));
    p.drawRect(QRectF(30, 10, 6, 22));
    return pm;
}

// About command: the open design case's fields are collected first; while
// they fail nothing is shown.
void MDI_PRINCIPAL::mnuAyudaAcerca_Click() {
    // Error_Datos is cleared first, so only a failure of this collection keeps the box from
    // showing.
    auto& c = General::Caso;
    c.Error_Datos = false;
    // Only a window whose kind matches the open flag is asked. A flag set with no window, or with
    // a window of another kind, collects nothing, and the box still shows.
    auto recoger = [&](windows::DesignKind kind) {
        if (ventana_ && ventana_->kind() == kind && !ventana_->Recoger_Datos())
            c.Error_Datos = true;
    };
    // The flags are tried in this order, and at most one collection runs. With only the
    // characteristics window open, nothing is collected.
    if (c.Flexion_Abierto)
        recoger(windows::DesignKind::Flexion);
    else if (c.FlexionT_Abierto)
        recoger(windows::DesignKind::FlexionT);
    else if (c.Confina_Abierto)
        recoger(windows::DesignKind::Confina);
    if (c.Error_Datos) return;
    // The box lives on the stack and is destroyed when this method returns after the modal run.
    FM_ACERCADE caja(this);
    platform::centerOnWindow(caja, *this);
    platform::runModal(caja);
}
