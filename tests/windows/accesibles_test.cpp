// A screen reader tells the controls of every design window and dialog
// apart: each field, result box, combo box and grid is known by its label,
// a button by its text, a button that shows only a picture by its tip, and
// a γ button by the coefficient it is for; no blank label stands for a
// name. A grid is a table whose fixed row and column are the headers its
// value cells are read with.
#include "ventana_test_support.h"
#include "../common/lector.h"

#include "engine/Calculos.h"
#include "windows/FM_ANCLAJE.h"
#include "windows/FM_CARAC.h"
#include "windows/FM_COEF.h"
#include "windows/FM_CONFINA.h"
#include "windows/FM_FLEXION.h"
#include "windows/FM_FLEXIONT.h"

#include <QComboBox>

#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace {

using Nombres = std::vector<std::pair<const char*, const char*>>;  // object name, name read

const QString kAbreCoeficientes = QStringLiteral("Abre «Coeficientes de seguridad de los materiales»");

// Every line field, read-only box, combo box, grid and button with a text of
// the window is read by the name the table gives it (all of them are in the
// table), no two alike; a γ button is told what it opens; every button
// without a text is read by its tip; every label on show reads something.
void Revisar_Nombres(QWidget& ventana, const Nombres& esperados) {
    std::vector<QWidget*> controles;
    for (QLineEdit* l : ventana.findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(l->parentWidget())) controles.push_back(l);
    for (QComboBox* c : ventana.findChildren<QComboBox*>()) controles.push_back(c);
    for (platform::Grid* g : ventana.findChildren<platform::Grid*>()) controles.push_back(g);
    for (QPushButton* b : ventana.findChildren<QPushButton*>())
        if (!b->text().isEmpty()) controles.push_back(b);
    EXPECT_EQ(controles.size(), esperados.size());
    std::set<QString> leidos;
    for (QWidget* w : controles) {
        SCOPED_TRACE(w->objectName().toStdString());
        const auto e = std::find_if(esperados.begin(), esperados.end(), [w](const auto& e) {
            return w->objectName() == QLatin1String(e.first);
        });
        ASSERT_NE(e, esperados.end());
        const QString leido = Nombre_Leido(w);
        EXPECT_EQ(leido.toStdString(), e->second);
        EXPECT_TRUE(leidos.insert(leido).second) << "read twice";
        if (auto* b = qobject_cast<QPushButton*>(w); b && b->text() == QStringLiteral("γ")) {
            EXPECT_EQ(QAccessible::queryAccessibleInterface(b)->text(QAccessible::Description),
                      kAbreCoeficientes);
            EXPECT_TRUE(b->toolTip().isEmpty());  // nothing new on screen
        }
    }
    for (QLabel* l : ventana.findChildren<QLabel*>()) {
        if (!l->isVisibleTo(&ventana) || !l->pixmap().isNull()) continue;
        SCOPED_TRACE(l->objectName().toStdString());
        EXPECT_FALSE(platform::readableText(*l).isEmpty()) << "a blank label on show";
    }
    for (QPushButton* b : ventana.findChildren<QPushButton*>()) {
        if (!b->text().isEmpty()) continue;
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_FALSE(b->toolTip().isEmpty());
        EXPECT_EQ(Nombre_Leido(b), b->toolTip());
    }
}

const Nombres kDatosFlexion = {
    {"CM_GAMMA1", "Coeficiente de seguridad del hormigón"},
    {"CM_GAMMA2", "Coeficiente de seguridad del acero"},
    {"TX_RECUB", "Recubrimiento"},
    {"TX_ASI", "Armadura inferior"},
    {"TX_ASS", "Armadura superior"},
    {"CO_FCK", "fck"},
    {"CO_FYK", "fyk"},
    {"CO_ANCHOR", "Ancho del refuerzo"},
    {"TX_MCP", "Momento actual"},
    {"TX_MD", "Momento solicitante"},
    {"FG_FLEXION", "Momento último de la sección reforzada (mkN)"},
    {"TX_MUSR", "Mu,sr"},
    {"TX_EPS0", "ε0"},
    {"TX_MRB", "MRB"},
    {"TX_MLIMCR", "Mlím"},
    {"TX_PIVOTE", "Pivote"},
    {"TX_FN", "Prof. f.n."},
    {"TX_EPSC", "εc"},
    {"TX_EPSSI", "εs1"},
    {"TX_EPSSS", "εs2"},
    {"TX_EPSR", "εR"},
    {"TX_MU", "Mu,cr"},
};

Nombres Con(Nombres comunes, const Nombres& propios) {
    comunes.insert(comunes.end(), propios.begin(), propios.end());
    return comunes;
}

class Accesibles : public VentanaPrueba {};

TEST_F(Accesibles, EveryControlOfTheDesignWindowsIsReadByItsLabel) {
    const std::pair<std::function<std::unique_ptr<QWidget>()>, Nombres> ventanas[] = {
        {[this] { return std::make_unique<FM_FLEXION>(frame); },
         Con(kDatosFlexion, {{"TX_ANCHO", "Ancho"}, {"TX_CANTO", "Canto"}})},
        // One label over two fields: each is read by its part.
        {[this] { return std::make_unique<FM_FLEXIONT>(frame); },
         Con(kDatosFlexion, {{"TX_ANCHO", "Ancho"},
                             {"TX_ANCHOALMA", "Ancho alma"},
                             {"TX_CANTO", "Canto"},
                             {"TX_CANTOALA", "Canto ala"}})},
        {[this] { return std::make_unique<FM_CONFINA>(frame); },
         {{"CM_GAMMA1", "Coeficiente de seguridad del hormigón"},
          {"CO_SECCION", "Tipo de sección"},
          {"TX_DIAM", "Diámetro/Lado"},
          {"TX_LADOMENOR", "Lado menor"},
          {"CO_FCK", "fck"},
          {"TX_NCP", "Axil actual"},
          {"TX_INCR", "Incr. de resistencia"},
          {"TX_NU", "Coef. Poisson"},
          {"TX_ALFAN", "Coeficiente de forma"},
          {"FG_CONFINA", "Incremento de resistencia debido al confinamiento"},
          {"TX_WC", "Wc"},
          {"TX_WR", "WR"},
          {"TX_WWD", "Wwd"},
          {"TX_EPS0", "ε0"},
          {"TX_EPSR", "εR"},
          {"TX_SIGMAR", "σR"},
          {"TX_TENSCONF", "σcon"},
          {"TX_RESU", "Incremento de resistencia"}}},
        {[this] { return std::make_unique<FM_CARAC>(frame); },
         {{"TX_ESPESOR", "Espesor"},
          {"TX_E", "Módulo de Young"},
          {"TX_EPSU", "Deformación última"},
          {"FG_EPSD", "Deformación de cálculo en función del número de capas dispuetas"}}},
        {[] { return std::make_unique<FM_ANCLAJE>(); },
         {{"FG_ANCLAJE", "Longitud neta de anclaje (Lb)"}, {"CM_SALIR", "Salir"}}},
        {[] { return std::make_unique<FM_COEF>(); },
         {{"TX_GC", "Coeficiente de seguridad del hormigón"},
          {"TX_GS", "Coeficiente de seguridad del acero"},
          {"TX_GR", "Coeficiente de seguridad del VORLANT®"},
          {"CM_ACEPTAR", "Aceptar"},
          {"CM_CANCELAR", "Cancelar"},
          {"CM_RESTAURAR", "Restablecer"}}},
    };
    for (const auto& [crear, nombres] : ventanas) {
        std::unique_ptr<QWidget> v = crear();
        SCOPED_TRACE(v->objectName().toStdString());
        Revisar_Nombres(*v, nombres);
    }
}

}  // namespace

namespace {

// The grid as a screen reader gets it: a table of the value cells, each read
// by its text with the texts of row 0 (column header) and column 0 (row
// header) of the grid.
void Revisar_Tabla(platform::Grid& g) {
    SCOPED_TRACE(g.objectName().toStdString());
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(&g);
    ASSERT_TRUE(i);
    EXPECT_EQ(i->role(), QAccessible::Table);
    QAccessibleTableInterface* t = i->tableInterface();
    ASSERT_TRUE(t);
    ASSERT_EQ(t->rowCount(), g.rows() - 1);
    ASSERT_EQ(t->columnCount(), g.cols() - 1);
    for (int r = 0; r < t->rowCount(); ++r) {
        for (int c = 0; c < t->columnCount(); ++c) {
            SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
            QAccessibleInterface* celda = t->cellAt(r, c);
            ASSERT_TRUE(celda);
            EXPECT_EQ(celda->role(), QAccessible::Cell);
            EXPECT_EQ(celda->text(QAccessible::Name), g.cellText(r + 1, c + 1));
            QAccessibleTableCellInterface* ci = celda->tableCellInterface();
            ASSERT_TRUE(ci);
            EXPECT_EQ(ci->rowIndex(), r);
            EXPECT_EQ(ci->columnIndex(), c);
            const auto columna = ci->columnHeaderCells();
            const auto fila = ci->rowHeaderCells();
            ASSERT_EQ(columna.size(), 1);
            ASSERT_EQ(fila.size(), 1);
            EXPECT_EQ(columna[0]->role(), QAccessible::ColumnHeader);
            EXPECT_EQ(columna[0]->text(QAccessible::Name), g.cellText(0, c + 1));
            EXPECT_EQ(fila[0]->role(), QAccessible::RowHeader);
            EXPECT_EQ(fila[0]->text(QAccessible::Name), g.cellText(r + 1, 0));
            // A reader that asks the table for them hears the same headers.
            EXPECT_EQ(t->columnDescription(c), g.cellText(0, c + 1));
            EXPECT_EQ(t->rowDescription(r), g.cellText(r + 1, 0));
            EXPECT_EQ(i->indexOfChild(celda), (r + 1) * g.cols() + c + 1);
        }
    }
}

}  // namespace

// Every grid, filled as the user sees it, and with a case picked: "VORLANT
// 30" with three layers is read with those headers.
TEST_F(Accesibles, GridsReadEachValueCellWithItsHeaders) {
    FM_FLEXION flexion(frame);
    Mostrar(flexion);
    Pulsar(flexion.CM_CALCULAR);
    ASSERT_TRUE(General::Caso.Calculado);
    FM_CARAC carac(frame);
    Mostrar(carac);
    General::Caso.Calculado = false;
    Caracteristicas::Poner_Defectos_Confina();
    FM_CONFINA confina(frame);
    Mostrar(confina);
    Pulsar(confina.CM_CALCULAR);
    ASSERT_TRUE(General::Caso.Calculado);
    Calculos::Calcular_Anclaje();
    FM_ANCLAJE anclaje;
    anclaje.Form_Load();
    for (platform::Grid* g :
         {flexion.FG_FLEXION, carac.FG_EPSD, confina.FG_CONFINA, anclaje.FG_ANCLAJE})
        Revisar_Tabla(*g);

    QAccessibleTableInterface* t =
        QAccessible::queryAccessibleInterface(flexion.FG_FLEXION)->tableInterface();
    QAccessibleTableCellInterface* celda = t->cellAt(2, 1)->tableCellInterface();
    EXPECT_EQ(celda->columnHeaderCells()[0]->text(QAccessible::Name), "VORLANT 30");
    EXPECT_EQ(celda->rowHeaderCells()[0]->text(QAccessible::Name), "3");
}

// Moving in the grid with the keys: the cell now current is the grid's
// focused child, the one the toolkit announces by its index (row times
// columns plus column, counting the fixed row and column).
TEST_F(Accesibles, TheCellTheKeysMoveToIsTheFocusedChild) {
    FM_FLEXION v(frame);
    Mostrar(v);
    Pulsar(v.CM_CALCULAR);
    platform::Grid* g = v.FG_FLEXION;
    ASSERT_EQ(QApplication::focusWidget(), g);
    QTest::keyClick(g, Qt::Key_Down);
    QTest::keyClick(g, Qt::Key_Right);
    ASSERT_EQ(g->row(), 2);
    ASSERT_EQ(g->col(), 2);
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(g);
    QAccessibleInterface* foco = i->focusChild();
    ASSERT_TRUE(foco);
    EXPECT_EQ(foco, i->child(2 * g->cols() + 2));
    EXPECT_EQ(foco->text(QAccessible::Name), g->cellText(2, 2));
    EXPECT_TRUE(foco->state().focused);
    EXPECT_FALSE(i->child(g->cols() + 1)->state().focused);
}
