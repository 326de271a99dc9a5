#include "app/FM_CONFIG_IMPR.h"

#include "platform/Controls.h"
#include "platform/Printers.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace {

// A printer in 16 colours on 32 x 32 pixels.
QIcon Icono_Impresora() {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(4, 12, 24, 12);
    p.setBrush(Qt::white);
    p.drawRect(9, 4, 14, 8);
    p.drawRect(9, 20, 14, 8);
    p.setPen(QColor(0, 128, 0));
    p.drawPoint(24, 15);
    return QIcon(pm);
}

}  // namespace

FM_CONFIG_IMPR::FM_CONFIG_IMPR(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FM_CONFIG_IMPR"));
    setWindowTitle(QStringLiteral("Selección de impresora"));
    setWindowIcon(Icono_Impresora());

    LB_IMPRESORA = new QLabel(QStringLiteral("Seleccione impresora por defecto"), this);
    LB_IMPRESORA->setObjectName(QStringLiteral("LB_IMPRESORA"));

    CO_IMPRESORA = new QComboBox(this);
    CO_IMPRESORA->setObjectName(QStringLiteral("CO_IMPRESORA"));
    CO_IMPRESORA->setEditable(false);
    platform::nameByLabel(LB_IMPRESORA, CO_IMPRESORA);

    CM_SELECCIONAR = new QPushButton(QStringLiteral("&Seleccionar"), this);
    CM_SELECCIONAR->setObjectName(QStringLiteral("CM_SELECCIONAR"));
    CM_SELECCIONAR->setAutoDefault(false);

    CM_SALIR = new QPushButton(QStringLiteral("S&alir"), this);
    CM_SALIR->setObjectName(QStringLiteral("CM_SALIR"));
    CM_SALIR->setAutoDefault(false);

    Colocar();
    connect(CM_SELECCIONAR, &QPushButton::clicked, this, &FM_CONFIG_IMPR::CM_SELECCIONAR_Click);
    connect(CM_SALIR, &QPushButton::clicked, this, &FM_CONFIG_IMPR::CM_SALIR_Click);
}

// The layout of the system font's usual size, grown where a text needs more
// (a large system font, a long printer name): label over the list, the two
// buttons below, 12 pixels apart and from the edges.
void FM_CONFIG_IMPR::Colocar() {
    constexpr int kMargen = 12;
    const int ancho = std::max({300, LB_IMPRESORA->sizeHint().width(),
                                CO_IMPRESORA->sizeHint().width()});
    const int altoEtiqueta = std::max(18, LB_IMPRESORA->sizeHint().height());
    const int altoLista = std::max(24, CO_IMPRESORA->sizeHint().height());
    const QSize boton = QSize(100, 26)
                            .expandedTo(CM_SELECCIONAR->sizeHint())
                            .expandedTo(CM_SALIR->sizeHint());
    LB_IMPRESORA->setGeometry(kMargen, kMargen, ancho, altoEtiqueta);
    CO_IMPRESORA->setGeometry(kMargen, kMargen + altoEtiqueta + 4, ancho, altoLista);
    const int yBotones = CO_IMPRESORA->geometry().bottom() + 1 + kMargen;
    const int xBotones = kMargen + 60;
    CM_SELECCIONAR->setGeometry(QRect(QPoint(xBotones, yBotones), boton));
    CM_SALIR->setGeometry(QRect(QPoint(xBotones + boton.width() + 10, yBotones), boton));
    setFixedSize(std::max(kMargen + ancho + kMargen, CM_SALIR->geometry().right() + 1 + 42),
                 yBotones + boton.height() + kMargen);
}

void FM_CONFIG_IMPR::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    if (e->type() == QEvent::FontChange) Colocar();
}

void FM_CONFIG_IMPR::showEvent(QShowEvent* e) {
    Colocar();  // the printers' names are in the list now
    QDialog::showEvent(e);
}

void FM_CONFIG_IMPR::Form_Load() {
    const platform::PrinterChoice eleccion = platform::printerChoice();
    const std::vector<std::string>& lista = eleccion.offered;
    const std::string& actual = eleccion.current;
    Error_Lista = eleccion.problem;
    Aviso = eleccion.notice;
    int p = -1;
    CO_IMPRESORA->blockSignals(true);
    CO_IMPRESORA->clear();
    for (const std::string& nombre : lista) {
        if (nombre == actual) p = CO_IMPRESORA->count();
        CO_IMPRESORA->addItem(QString::fromStdString(nombre));
    }
    const bool hay = !lista.empty();
    CO_IMPRESORA->setEnabled(hay);
    CM_SELECCIONAR->setEnabled(hay);
    if (hay) CO_IMPRESORA->setCurrentIndex(p);
    CO_IMPRESORA->blockSignals(false);
}

void FM_CONFIG_IMPR::CM_SELECCIONAR_Click() {
    // The name shown, not a place in a list the system may have changed.
    if (CO_IMPRESORA->currentIndex() >= 0)
        platform::setCurrentPrinter(CO_IMPRESORA->currentText().toStdString());
}

void FM_CONFIG_IMPR::CM_SALIR_Click() { reject(); }
