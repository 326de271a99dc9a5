// A keyboard user reaches what a mouse user does: after a calculation,
// which leaves the focus on the grid, the Tab chain holds every enabled
// button, the caption, the notice and every result box, each read by a
// name; going on with Tab from the grid reaches the notice and the command
// buttons, top to bottom, before any field (leaving a field would disable
// the result buttons).
#include "ventana_test_support.h"
#include "../common/lector.h"

#include "windows/FM_CONFINA.h"
#include "windows/FM_FLEXION.h"
#include "windows/FM_FLEXIONT.h"

#include <QComboBox>
#include <QLabel>

#include <functional>
#include <vector>

namespace {

// The stops Tab meets going round the window's chain from `desde`.
std::vector<QWidget*> Paradas(QWidget& ventana, QWidget* desde) {
    std::vector<QWidget*> paradas;
    const int limite = int(ventana.findChildren<QWidget*>().size()) + 1;
    QWidget* w = desde;
    for (int i = 0; i < limite; ++i) {
        w = w->nextInFocusChain();
        if (w == desde) return paradas;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(&ventana) &&
            !w->focusProxy() && w != &ventana)
            paradas.push_back(w);
    }
    ADD_FAILURE() << "the chain does not come round";
    return paradas;
}

std::vector<QString> Nombres(const std::vector<QWidget*>& ws) {
    std::vector<QString> v;
    for (QWidget* w : ws) v.push_back(w->objectName());
    return v;
}

bool Es_Campo(QWidget* w) {
    return !qobject_cast<platform::ReadOnlyBox*>(w) &&
           (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w));
}

struct Caso {
    const char* nombre;
    std::function<std::unique_ptr<QWidget>(FrameFalso&)> crear;
    std::vector<QString> tras_la_tabla;  // the stops after the grid, up to the first field
};

class Teclado : public VentanaPrueba {};

TEST_F(Teclado, AfterACalculationTabReachesTheResultsTheNoticeAndEveryEnabledButton) {
    const Caso casos[] = {
        {"FM_FLEXION",
         [](FrameFalso& f) { return std::make_unique<FM_FLEXION>(f); },
         {"LB_INFO", "CM_SECCION", "CM_ANCLAJE", "CM_ARMADURA", "CM_DEFORMACIONES", "CM_CAPAS",
          "CM_CALCULAR"}},
        {"FM_FLEXIONT",
         [](FrameFalso& f) { return std::make_unique<FM_FLEXIONT>(f); },
         {"LB_INFO", "CM_SECCION", "CM_ANCLAJE", "CM_ARMADURA", "CM_DEFORMACIONES", "CM_CAPAS",
          "CM_CALCULAR"}},
        // No notice for the default confinement case.
        {"FM_CONFINA",
         [](FrameFalso& f) { return std::make_unique<FM_CONFINA>(f); },
         {"LB_TIPO", "TX_WC", "TX_WR", "TX_WWD", "TX_EPS0", "TX_EPSR", "TX_SIGMAR", "TX_TENSCONF",
          "TX_RESU", "CM_SECCION", "CM_CONFINA", "CM_CALCULAR"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        SetUp();
        Caracteristicas::Poner_Defectos_Confina();
        std::unique_ptr<QWidget> v = caso.crear(frame);
        auto& ventana = static_cast<windows::DesignWindow&>(*v);
        Mostrar(ventana);
        Pulsar(v->findChild<QPushButton*>("CM_CALCULAR"));
        ASSERT_TRUE(General::Caso.Calculado) << Ultimo_Mensaje();
        QWidget* tabla = QApplication::focusWidget();
        ASSERT_TRUE(qobject_cast<platform::Grid*>(tabla));

        const std::vector<QWidget*> paradas = Paradas(*v, tabla);
        std::vector<QWidget*> antes;  // up to the first field
        for (QWidget* w : paradas) {
            if (Es_Campo(w)) break;
            antes.push_back(w);
        }
        EXPECT_EQ(Nombres(antes), caso.tras_la_tabla);

        // Every enabled button, the caption, the notice on show and every
        // result box are stops, each read by a name; a box by its value too.
        std::vector<QWidget*> esperadas;
        for (QPushButton* b : v->findChildren<QPushButton*>())
            if (b->isEnabled()) esperadas.push_back(b);
        for (QLabel* l : v->findChildren<platform::ReadableLabel*>())
            if (l->isVisibleTo(v.get())) esperadas.push_back(l);
        for (platform::ReadOnlyBox* b : v->findChildren<platform::ReadOnlyBox*>())
            esperadas.push_back(b);
        for (QWidget* w : esperadas) {
            SCOPED_TRACE(w->objectName().toStdString());
            EXPECT_NE(std::find(paradas.begin(), paradas.end(), w), paradas.end())
                << "not reached by Tab";
            EXPECT_FALSE(Nombre_Leido(w).isEmpty());
            if (auto* caja = qobject_cast<platform::ReadOnlyBox*>(w)) {
                EXPECT_EQ(QAccessible::queryAccessibleInterface(caja)->text(QAccessible::Value),
                          caja->text());
            }
        }
    }
}

// Real Tab presses from the grid: each result button holds the focus in
// turn, enabled, and the flexure notice and caption are read by their texts.
TEST_F(Teclado, TabPressesFromTheGridFocusEachResultButtonEnabled) {
    FM_FLEXION v(frame);
    Mostrar(v);
    Pulsar(v.CM_CALCULAR);
    ASSERT_EQ(QApplication::focusWidget(), v.FG_FLEXION);
    EXPECT_EQ(Nombre_Leido(v.LB_INFO), v.LB_INFO->text());
    EXPECT_EQ(Nombre_Leido(v.LB_TIPO), "Refuerzo tipo VORLANT 20 - Núm. capas:  1");
    std::vector<QString> enfocados;
    for (int i = 0; i < 7 && QApplication::focusWidget() != v.CM_CALCULAR; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        platform::settle();
        QWidget* f = QApplication::focusWidget();
        ASSERT_TRUE(f);
        if (f->isEnabled()) enfocados.push_back(f->objectName());
    }
    EXPECT_EQ(enfocados, (std::vector<QString>{"LB_INFO", "CM_SECCION", "CM_ANCLAJE",
                                               "CM_ARMADURA", "CM_DEFORMACIONES", "CM_CAPAS",
                                               "CM_CALCULAR"}));
}

}  // namespace
