/*
 * Implements the non-modal help viewer: a link browser below a row of three buttons. Mostrar_Tema
 * points the browser at a local help file with a topic anchor and brings the window to the front;
 * it centres the window over its parent only when the window was hidden. Links in the page are
 * followed inside the browser, never handed to the desktop. The topics button jumps to the table
 * anchor of whatever file is shown. The back button follows the browser's history and is enabled
 * only while there is some.
 */
#include "app/FM_AYUDA.h"

#include "platform/Accessible.h"
#include "platform/Centring.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>

// A dialog window: a window manager keeps it in front of its frame.
FM_AYUDA::FM_AYUDA(QWidget* marco) : QWidget(marco, Qt::Dialog) {
    setObjectName(QStringLiteral("FM_AYUDA"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Ayuda de KESTRAM - VORLANT®"));
    platform::setAccessibleRole(this, QAccessible::Dialog);
    resize(600, 460);

    TX_AYUDA = new platform::LinkBrowser(this);
    TX_AYUDA->setObjectName(QStringLiteral("TX_AYUDA"));
    TX_AYUDA->setOpenLinks(true);
    TX_AYUDA->setOpenExternalLinks(false);

    auto boton = [this](const char* nombre, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setAutoDefault(false);
        return b;
    };
    CM_TEMAS = boton("CM_TEMAS", QStringLiteral("Temas de ayuda"));
    CM_ATRAS = boton("CM_ATRAS", QStringLiteral("Atrás"));
    CM_CERRAR = boton("CM_CERRAR", QStringLiteral("Cerrar"));
    // Back starts disabled because a fresh browser has no history; backwardAvailable enables it
    // later.
    CM_ATRAS->setEnabled(false);

    auto* botones = new QHBoxLayout;
    botones->addWidget(CM_TEMAS);
    botones->addWidget(CM_ATRAS);
    botones->addStretch();
    botones->addWidget(CM_CERRAR);
    auto* todo = new QVBoxLayout(this);
    todo->setContentsMargins(6, 6, 6, 6);
    todo->addLayout(botones);
    todo->addWidget(TX_AYUDA);

    connect(CM_TEMAS, &QPushButton::clicked, this, [this] {
        // The loaded file is kept and only the fragment becomes "temas", so the button works
        // whichever help file is on show.
        QUrl u = TX_AYUDA->source();
        u.setFragment(Ancla_Tema(0));
        TX_AYUDA->setSource(u);
    });
    connect(CM_ATRAS, &QPushButton::clicked, TX_AYUDA, &QTextBrowser::backward);
    connect(TX_AYUDA, &QTextBrowser::backwardAvailable, CM_ATRAS, &QPushButton::setEnabled);
    connect(CM_CERRAR, &QPushButton::clicked, this, &QWidget::close);
    // Esc closes it wherever its focus is.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
}

QString FM_AYUDA::Ancla_Tema(int tema) {
    // Topic 0 or any negative number gives the table anchor "temas"; 32 gives "tema32".
    return tema > 0 ? QStringLiteral("tema%1").arg(tema) : QStringLiteral("temas");
}

void FM_AYUDA::Mostrar_Tema(const QString& fichero, int tema) {
    QUrl u = QUrl::fromLocalFile(fichero);
    u.setFragment(Ancla_Tema(tema));
    TX_AYUDA->setSource(u);
    // A minimised viewer is restored to normal before it is raised.
    if (isMinimized()) showNormal();
    // It is centred only when hidden, so a viewer the user has moved keeps its place on later
    // topics.
    if (!isVisible()) Centrar();
    show();
    // raise and activateWindow bring an already visible viewer in front of the frame and give it
    // the keys.
    raise();
    activateWindow();
}

// Over the middle of the main window, kept on its screen.
void FM_AYUDA::Centrar() {
    if (QWidget* marco = parentWidget()) platform::centerOnWindow(*this, *marco);
}

// The fragment of the browser's current source; it is empty before anything has been loaded.
QString FM_AYUDA::Ancla() const { return TX_AYUDA->source().fragment(); }
