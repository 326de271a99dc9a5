// The frame's own windows for a keyboard and screen-reader user: each
// window is known by a role and a name; the help viewer's links are read as
// links and Tab goes through them and the buttons; F10 opens the menu bar;
// the printer dialog fits its texts at a large system font.
#include "app/Ayuda.h"
#include "app/FM_ACERCADE.h"
#include "app/FM_AYUDA.h"
#include "app/FM_CONFIG_IMPR.h"
#include "app/FM_PRESENTACION.h"
#include "marco_test_support.h"
#include "tests/common/espera.h"
#include "tests/platform_fakes/Fakes.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace marco_test;

namespace {

struct Ventana_Leida {
    const char* nombre;
    std::function<std::unique_ptr<QWidget>()> crear;
    QAccessible::Role rol;
    const char* leido;
    const char* descripcion;  // nullptr: not looked at
};

TEST(Ventanas_Marco, EachWindowIsKnownByItsRoleAndName) {
    General::Caso = General::Datos{};
    const Ventana_Leida ventanas[] = {
        {"splash", [] { return std::make_unique<FM_PRESENTACION>(); }, QAccessible::Window,
         "Vorlant Versión 1.0",
         "Programa de cálculo del refuerzo de secciones mediante fibra de carbono VORLANT®."},
        {"help", [] { return std::make_unique<FM_AYUDA>(); }, QAccessible::Dialog,
         "Ayuda de KESTRAM - VORLANT®", nullptr},
        {"about", [] { return std::make_unique<FM_ACERCADE>(); }, QAccessible::Dialog,
         "Acerca de VORLANT®", nullptr},
        {"printer", [] { return std::make_unique<FM_CONFIG_IMPR>(); }, QAccessible::Dialog,
         "Selección de impresora", nullptr},
    };
    for (const Ventana_Leida& v : ventanas) {
        SCOPED_TRACE(v.nombre);
        std::unique_ptr<QWidget> w = v.crear();
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w.get());
        ASSERT_TRUE(i);
        EXPECT_EQ(i->role(), v.rol);
        EXPECT_EQ(i->text(QAccessible::Name), QString::fromUtf8(v.leido));
        if (v.descripcion) {
            EXPECT_EQ(i->text(QAccessible::Description), QString::fromUtf8(v.descripcion));
        }
    }
}

// ---- Help viewer ---------------------------------------------------------------

class Visor_Ayuda : public ::testing::Test {
protected:
    void SetUp() override {
        Ayuda::Poner_Carpeta(QStringLiteral(KESTRAM_CARPETA_AYUDA));
        visor = std::make_unique<FM_AYUDA>();
        visor->Mostrar_Tema(Ayuda::Ruta_Ayuda(), 0);
        ASSERT_TRUE(QTest::qWaitForWindowActive(visor.get(), kEsperaMs));
        navegador = QAccessible::queryAccessibleInterface(visor->TX_AYUDA);
        ASSERT_TRUE(navegador);
    }
    void TearDown() override {
        visor.reset();
        Ayuda::Poner_Carpeta({});
    }

    // The browser's accessible children that are links, in their order.
    std::vector<QAccessibleInterface*> Enlaces() const {
        std::vector<QAccessibleInterface*> v;
        for (int k = 0; k < navegador->childCount(); ++k)
            if (QAccessibleInterface* c = navegador->child(k); c && c->role() == QAccessible::Link)
                v.push_back(c);
        return v;
    }

    std::unique_ptr<FM_AYUDA> visor;
    QAccessibleInterface* navegador = nullptr;
};

// As many links as the help file writes, each read by its text, with the
// place it leads to and its span in the browser's text.
TEST_F(Visor_Ayuda, ItsLinksAreReadAsLinks) {
    QFile html(Ayuda::Ruta_Ayuda());
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const auto escritos = QString::fromUtf8(html.readAll()).count(QRegularExpression("<a href="));
    const std::vector<QAccessibleInterface*> enlaces = Enlaces();
    ASSERT_EQ(qsizetype(enlaces.size()), escritos);
    // The page itself is read by its title.
    EXPECT_EQ(navegador->text(QAccessible::Name), QStringLiteral("Ayuda de KESTRAM - VORLANT®"));
    QAccessibleTextInterface* texto = navegador->textInterface();
    ASSERT_TRUE(texto);
    for (QAccessibleInterface* e : enlaces) {
        SCOPED_TRACE(e->text(QAccessible::Name).toStdString());
        EXPECT_FALSE(e->text(QAccessible::Name).isEmpty());
        EXPECT_EQ(e->parent(), navegador);
        EXPECT_EQ(navegador->indexOfChild(e),
                  std::find(enlaces.begin(), enlaces.end(), e) - enlaces.begin());
        QAccessibleHyperlinkInterface* h = e->hyperlinkInterface();
        ASSERT_TRUE(h);
        EXPECT_TRUE(h->anchorTarget().startsWith(QLatin1Char('#')));
        EXPECT_EQ(texto->text(h->startIndex(), h->endIndex()).simplified(),
                  e->text(QAccessible::Name));
        ASSERT_TRUE(e->actionInterface());
        EXPECT_TRUE(e->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
    }
    // Pressing a link follows it, as Return on it does.
    for (QAccessibleInterface* e : enlaces) {
        if (e->hyperlinkInterface()->anchorTarget() != QStringLiteral("#tema33")) continue;
        e->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(visor->Ancla(), "tema33");
        return;
    }
    ADD_FAILURE() << "no link to the confinement topic";
}

// From the page, Tab goes through every link, each the browser's focused
// child as it holds the keyboard, then the enabled buttons, and round to
// the page again.
TEST_F(Visor_Ayuda, TabReachesEveryLinkAndButton) {
    ASSERT_EQ(QApplication::focusWidget(), visor->TX_AYUDA);
    const std::vector<QAccessibleInterface*> enlaces = Enlaces();
    std::vector<std::string> recorrido;
    const int pulsaciones = int(enlaces.size()) + 4;
    for (int k = 0; k < pulsaciones; ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* f = QApplication::focusWidget();
        ASSERT_TRUE(f);
        if (f != visor->TX_AYUDA) {
            recorrido.push_back(f->objectName().toStdString());
            continue;
        }
        QAccessibleInterface* foco = navegador->focusChild();
        ASSERT_TRUE(foco);
        if (foco == navegador) {  // the page itself
            recorrido.push_back("page");
            continue;
        }
        EXPECT_EQ(foco->role(), QAccessible::Link);
        EXPECT_TRUE(foco->state().focused);
        recorrido.push_back(foco->text(QAccessible::Name).toStdString());
    }
    std::vector<std::string> esperado;
    for (QAccessibleInterface* e : enlaces)
        esperado.push_back(e->text(QAccessible::Name).toStdString());
    esperado.insert(esperado.end(), {"CM_TEMAS", "CM_CERRAR", "page", "Uso general del programa"});
    EXPECT_EQ(recorrido, esperado);
}

// ---- The frame -----------------------------------------------------------------

TEST_F(Marco, F10OpensTheMenuBar) {
    principal->Cerrar_Presentacion();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    principal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get(), kEsperaMs));
    QTest::keyClick(principal.get(), Qt::Key_F10);
    EXPECT_TRUE(
        QTest::qWaitFor([this] { return principal->mnuPrincipal->isVisible(); }, kEsperaMs));
    EXPECT_EQ(principal->menuBar()->activeAction(), principal->mnuPrincipal->menuAction());
    principal->mnuPrincipal->close();
}

// ---- Printer dialog --------------------------------------------------------------

// Each text fits its control, and each control the dialog.
void Revisar_Textos(FM_CONFIG_IMPR& d) {
    const QRect dentro = d.rect();
    const QLabel& l = *d.LB_IMPRESORA;
    EXPECT_LE(l.fontMetrics().horizontalAdvance(l.text()), l.contentsRect().width());
    EXPECT_LE(l.fontMetrics().height(), l.contentsRect().height());
    for (QWidget* w :
         std::initializer_list<QWidget*>{d.CO_IMPRESORA, d.CM_SELECCIONAR, d.CM_SALIR}) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_LE(w->sizeHint().width(), w->width());
        EXPECT_LE(w->sizeHint().height(), w->height());
    }
    for (QWidget* w : d.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        EXPECT_TRUE(dentro.contains(w->geometry())) << w->objectName().toStdString();
    }
}

TEST(Dialogo_Impresora, GrowsToItsTextsAtALargeSystemFontAndKeepsItsSizeOtherwise) {
    platform::ScopedFakePrinters impresoras;
    impresoras.fake.list = {"Oficina_planta_segunda", "Archivo PDF"};
    impresoras.fake.defaultPrinter = "Archivo PDF";
    const QFont antes = QApplication::font();
    QFont grande = antes;
    grande.setPointSize(20);
    {
        FM_CONFIG_IMPR d;
        d.Form_Load();
        d.show();
        EXPECT_EQ(d.size(), QSize(324, 108));
        Revisar_Textos(d);
        // The system font grows while it is open.
        QApplication::setFont(grande);
        EXPECT_TRUE(QTest::qWaitFor([&] { return d.height() > 108; }, kEsperaMs));
        Revisar_Textos(d);
        QApplication::setFont(antes);
    }
    QApplication::setFont(grande);
    {
        FM_CONFIG_IMPR d;
        d.Form_Load();
        d.show();
        EXPECT_GT(d.width(), 324);
        EXPECT_GT(d.height(), 108);
        Revisar_Textos(d);
    }
    QApplication::setFont(antes);
}

}  // namespace
