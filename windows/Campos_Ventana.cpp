/*
 * Helpers shared by the design windows for reading and writing fields, filling lists and grids,
 * and placing result boxes. Several of them work on General::Caso directly: Texto_Tipo and
 * Llenar_Tabla_Capas read the catalogue names and counts, and Recoger_Campos saves and puts back
 * the Error_Datos flag around a window's collector. Leer_Mostrado and Rechazar_Control work as a
 * pair at a calculation. When a shown text does not read as a finite number, the field is refused
 * with a message and the focus goes back to it. Llenar_Lista and Llenar_Tabla_Capas rebuild their
 * control from scratch on each call.
 */
#include "windows/Campos_Ventana.h"

#include "engine/Decimales.h"
#include "engine/General.h"
#include "platform/Combo.h"
#include "platform/Controls.h"
#include "platform/FieldLeave.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "windows/DesignWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <cmath>

namespace windows {

QString Texto_Tipo(int j, int n) {
    // A variant index with no stored name gives an empty name, so the caption keeps only its fixed
    // parts. The ": " plus the extra blank gives two spaces before the count, e.g. n = 1 ends in
    // "Núm. capas:  1".
    const std::string nombre = General::Caso.Nombre_Refuerzo.Leer(j).value_or(std::string());
    return QStringLiteral("Refuerzo tipo ") + QString::fromStdString(nombre) +
           QStringLiteral(" - Núm. capas: ") + QLatin1Char(' ') + QString::number(n);
}

QString Numero(double v, const char* patron) {
    return platform::formatNumber(v, QString::fromUtf8(patron));
}

QString Texto_Control(const QWidget* control) {
    // Only a QLineEdit or a platform::Combo gives text. Any other widget, or null (qobject_cast of
    // null yields null), gives an empty string.
    if (auto* l = qobject_cast<const QLineEdit*>(control)) return l->text();
    if (auto* c = qobject_cast<const platform::Combo*>(control)) return c->text();
    return {};
}

void Poner_Control(QWidget* control, const QString& texto) {
    if (auto* l = qobject_cast<QLineEdit*>(control)) {
        l->setText(texto);
        // The cursor goes back to 0 so that a text wider than the box shows its start rather than
        // its end.
        l->setCursorPosition(0);
    }
    // Both casts are tried on their own, so a control that is neither, or null, is left unchanged.
    if (auto* c = qobject_cast<platform::Combo*>(control)) c->setText(texto);
}

std::optional<double> Leer_Mostrado(const QString& texto) {
    bool ok = false;
    double v = platform::readShown(texto, &ok);
    // When the shown-format reading fails but the text still counts as a number, it is read a
    // second time through Decimales after trimming.
    if (!ok && platform::isNumber(texto)) {
        v = Decimales::Convertir_Numero(Decimales::Recortar(texto.toStdString()));
        ok = true;
    }
    // Infinite and NaN results are treated like unreadable text, so the caller gets nullopt in
    // both cases.
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

void Rechazar_Control(QWidget* control, const std::string& mensaje) {
    platform::showMessage(mensaje, platform::Icon::Critical);
    platform::selectWholeText(control);
    control->setFocus();
}

bool Recoger_Campos(const std::function<void()>& recoger) {
    auto& c = General::Caso;
    // Error_Datos is cleared before the collector runs, so ok reflects only the errors it raises.
    // Afterwards an earlier error is put back: with true before and a clean collection, ok is true
    // but Error_Datos stays true.
    const bool antes = c.Error_Datos;
    c.Error_Datos = false;
    recoger();
    const bool ok = !c.Error_Datos;
    c.Error_Datos = antes || !ok;
    return ok;
}

void Llenar_Lista(platform::Combo* lista, std::span<const double> valores, double guardado,
                  const QString& patron) {
    {
        // The blocker ends at the closing brace, so only the clear is silenced; the adds and the
        // select below are not.
        const QSignalBlocker bloqueo(lista);
        lista->clear();
    }
    for (double v : valores) lista->addEntry(platform::formatNumber(v, patron));
    bool hallado = false;
    for (int i = 0; i < lista->count(); ++i) {
        bool ok = false;
        const double v = platform::readShown(lista->entry(i), &ok);
        // The loop does not stop at a match, so when several entries read exactly equal to the
        // stored value, the last one stays selected.
        if (ok && v == guardado) {
            lista->select(i);
            hallado = true;
        }
    }
    // A stored value not among the listed ones, e.g. 27 with no "27" entry, is appended and
    // selected, so the list always ends up showing the stored value.
    if (!hallado) {
        lista->addEntry(platform::formatNumber(guardado, patron));
        lista->select(lista->count() - 1);
    }
}

void Entradas_Marco(FrameHooks& hooks, bool activas) {
    for (FrameEntry e : {FrameEntry::Guardar, FrameEntry::GuardarComo, FrameEntry::Imprimir,
                         FrameEntry::BotonGuardar, FrameEntry::BotonImprimir})
        hooks.setEntryEnabled(e, activas);
}

QLabel* Poner_Caja_Resultado(QWidget* marco, const Caja_Resultado& c, int y, int xEtiqueta,
                             int wEtiqueta, int xCaja, int wCaja, int xUnidad, int wUnidad) {
    auto* l = new QLabel(QString::fromUtf8(c.etiqueta), marco);
    l->setGeometry(xEtiqueta, y, wEtiqueta, platform::pixels(20));
    c.caja = new platform::ReadOnlyBox(marco);
    c.caja->setObjectName(QString::fromUtf8(c.nombre));
    c.caja->setToolTip(QString::fromUtf8(c.ayuda));
    c.caja->setGeometry(xCaja, y, wCaja, platform::pixels(20));
    // The box takes its accessible name from the label beside it, at the same y and the same
    // 20-pixel height.
    platform::nameByLabel(l, c.caja);
    // A box without a unit has no blank label beside it, which a screen
    // reader would name after the frame.
    if (*c.unidad) {
        auto* u = new QLabel(QString::fromUtf8(c.unidad), marco);
        u->setGeometry(xUnidad, y, wUnidad, platform::pixels(20));
    }
    return l;
}

void Llenar_Tabla_Capas(platform::Grid* g, const std::function<QString(int, int)>& texto,
                        const std::function<bool(int, int)>& alcanza) {
    static const QColor kAmarillo(255, 255, 0);
    static const QColor kBlanco(255, 255, 255);
    const auto& c = General::Caso;
    const int nv = c.Num_Tipos_Refuerzo;
    const int nc = c.Num_Capas_Max;
    // One header row and one header column are added to nc layers and nv variants. For example, 3
    // variants and 5 layers give 6 rows and 4 columns.
    g->setRows(nc + 1);
    g->setRowHeightAll(platform::twips(300));
    g->setCols(nv + 1);
    for (int j = 0; j <= nv; ++j) g->setColWidth(j, platform::twips(1595));
    // This runs after the loop, so column 0's 1000 twips replace the 1595 the loop gave it.
    g->setColWidth(0, platform::twips(1000));
    g->setCellText(0, 0, QString::fromUtf8("Nº capas"));
    for (int j = 1; j <= nv; ++j)
        g->setCellText(0, j, QString::fromStdString(c.Nombre_Refuerzo.Leer(j).value_or("")));
    for (int n = 1; n <= nc; ++n) {
        g->setCellText(n, 0, QString::number(n));
        for (int j = 1; j <= nv; ++j) {
            g->setCellText(n, j, texto(j, n));
            // Each cell becomes current before its background is set. After both loops the cell
            // (nc, nv) is left current.
            g->setRow(n);
            g->setCol(j);
            g->setCellBackground(n, j, alcanza(j, n) ? kAmarillo : kBlanco);
        }
    }
}

}  // namespace windows
