/*
 * Builds the shared look of the design windows: a fixed font, the dialog setup, a painted logo and
 * its hidden label, the copy of a label's picture into the report's pixel buffer, and the square
 * command buttons. The logo is painted in code onto a pixmap and held by a label. Imagen_Etiqueta
 * later reads it back from that label for printing. Button pictures are callables taking a
 * QPainter, handed to platform::PictureButton together with the button's tip.
 */
#include "windows/Dibujos_Ventana.h"

#include <QDialog>

#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

#include "platform/Controls.h"

namespace windows {

QFont Fuente_Ventana() {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    f.setWeight(QFont::Normal);
    f.setItalic(false);
    return f;
}

void Preparar_Dialogo(QDialog& dialogo, const char* nombre, const QString& titulo) {
    dialogo.setObjectName(QString::fromLatin1(nombre));
    dialogo.setWindowTitle(titulo);
    // Qt::CustomizeWindowHint drops the default title-bar buttons, so only the title and the close
    // button listed here remain.
    dialogo.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    dialogo.setFont(Fuente_Ventana());
}

QPixmap Dibujo_Logo() {
    // A fixed 336 x 173 white canvas with a coloured band over its bottom 33 rows (140 to 173).
    // The two text lines sit above the band.
    QPixmap pm(336, 173);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.fillRect(0, 140, 336, 33, QColor(214, 204, 31));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(44);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 20, 336, 60), Qt::AlignCenter, QStringLiteral("KESTRAM"));
    f.setPixelSize(28);
    p.setFont(f);
    p.setPen(Qt::red);
    p.drawText(QRect(0, 80, 336, 50), Qt::AlignCenter, QString::fromUtf8("VORLANT®"));
    return pm;
}

QLabel* Etiqueta_Logo(QWidget* ventana) {
    auto* logo = new QLabel(ventana);
    logo->setObjectName(QStringLiteral("IM_LOGO"));
    logo->setPixmap(Dibujo_Logo());
    // The label stays hidden; it only carries the picture for the report.
    logo->hide();
    return logo;
}

Imprimir::Imagen Imagen_Etiqueta(const QLabel& etiqueta) {
    Imprimir::Imagen img;
    const QPixmap pm = etiqueta.pixmap();
    if (pm.isNull()) return img;
    // After conversion to ARGB32, each scan line holds width 32-bit pixels, which the row copy
    // below reads as uint32_t.
    const QImage q = pm.toImage().convertToFormat(QImage::Format_ARGB32);
    img.Ancho = q.width();
    img.Alto = q.height();
    // The multiplication is done in size_t rather than int so that large pictures do not overflow
    // the element count.
    img.Pixeles.resize(static_cast<std::size_t>(img.Ancho) * static_cast<std::size_t>(img.Alto));
    for (int y = 0; y < q.height(); ++y) {
        const auto* fila = reinterpret_cast<const uint32_t*>(q.constScanLine(y));
        // Row y lands at offset y * Ancho, so Pixeles is row-major with no gaps between rows.
        std::copy(fila, fila + q.width(),
                  img.Pixeles.begin() + static_cast<std::ptrdiff_t>(y) * img.Ancho);
    }
    return img;
}

void Dibujar_Calcular(QPainter& p) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(20);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QPen(Qt::black, 2));
    p.drawRect(3, 3, 26, 26);
    p.drawText(QRect(3, 3, 26, 26), Qt::AlignCenter, QStringLiteral("="));
}

QPushButton* Boton_Gamma(QWidget* padre, const char* nombre, const char* material) {
    auto* boton = new QPushButton(QStringLiteral("γ"), padre);
    boton->setObjectName(QString::fromUtf8(nombre));
    // StrongFocus makes the button a Tab stop as well as a click target.
    boton->setFocusPolicy(Qt::StrongFocus);
    boton->setAccessibleName(QStringLiteral("Coeficiente de seguridad ") + QString::fromUtf8(material));
    boton->setAccessibleDescription(
        QStringLiteral("Abre «Coeficientes de seguridad de los materiales»"));
    return boton;
}

QPushButton* Boton_Orden(QWidget* padre, const char* nombre, const char* ayuda,
                         Dibujo_Boton dibujo, int x, int y, std::function<void()> accion) {
    using platform::twips;
    auto* boton =
        new platform::PictureButton(QString::fromUtf8(ayuda), QSize(32, 32), std::move(dibujo), padre);
    boton->setObjectName(QString::fromUtf8(nombre));
    // x, y and the 615 side are all twips converted here. For example, FM_CONFINA passes x 11040
    // for its whole command column.
    boton->setGeometry(twips(x), twips(y), twips(615), twips(615));
    // padre is the connection's context, so the action is disconnected when the parent is
    // destroyed.
    QObject::connect(boton, &QPushButton::clicked, padre, std::move(accion));
    return boton;
}

}  // namespace windows
