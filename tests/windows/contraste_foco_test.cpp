// What a user sees of the focus and of the button pictures, measured on
// offscreen renders: the focus mark of every kind of control reaches 3:1 in
// the default, a dark and a pale-highlight palette; the command buttons'
// pictures reach 3:1 against the face under a dark palette and stay as drawn
// under the default one; disabled text reads at 4.5:1.
#include "ventana_test_support.h"
#include "../common/contraste.h"

#include "windows/FM_CARAC.h"
#include "windows/FM_CONFINA.h"
#include "windows/FM_FLEXION.h"

#include <QLabel>

#include <functional>
#include <memory>

namespace {

// An application palette for the lifetime of the object.
class Paleta {
public:
    explicit Paleta(const QPalette& p) : antes_(QApplication::palette()) { QApplication::setPalette(p); }
    ~Paleta() { QApplication::setPalette(antes_); }
    Paleta(const Paleta&) = delete;
    Paleta& operator=(const Paleta&) = delete;

private:
    QPalette antes_;
};

// A light palette whose highlight hardly stands out from its window.
QPalette Resaltado_Palido() {
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Highlight, QColor(200, 220, 255));
    return p;
}

// The pixels a focus mark changed (a shade is no mark), and how many of them
// reach 3:1 against the colour they replace or the window around the control.
struct Marca {
    int cambiados = 0;
    int visibles = 0;
};

Marca Medir_Marca(const QImage& sin, const QImage& con, const QColor& fondo) {
    Marca m;
    const QImage a = sin.convertToFormat(QImage::Format_RGB32);
    const QImage b = con.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor viejo = a.pixelColor(x, y), nuevo = b.pixelColor(x, y);
            if (Contraste(nuevo, viejo) < 1.5) continue;
            ++m.cambiados;
            if (std::max(Contraste(nuevo, viejo), Contraste(nuevo, fondo)) >= 3.0) ++m.visibles;
        }
    }
    return m;
}

struct Control {
    const char* ventana;  // "carac", "flexion" (calculated), "flexion_sin" (not calculated)
    const char* nombre;
};

const Control kControles[] = {
    {"carac", "OP_V20"},       {"carac", "FG_EPSD"},       {"carac", "TX_E"},
    {"flexion", "FG_FLEXION"}, {"flexion", "LB_TIPO"},     {"flexion", "LB_INFO"},
    {"flexion", "TX_MU"},      {"flexion", "CM_CAPAS"},    {"flexion", "CM_GAMMA1"},
    {"flexion_sin", "TX_ANCHO"}, {"flexion_sin", "CO_FCK"},
};

class Contraste_Foco : public VentanaPrueba {
protected:
    std::unique_ptr<windows::DesignWindow> Abrir(const std::string& cual) {
        std::unique_ptr<windows::DesignWindow> v;
        if (cual == "carac")
            v = std::make_unique<FM_CARAC>(frame);
        else
            v = std::make_unique<FM_FLEXION>(frame);
        Mostrar(*v);
        if (cual == "flexion") {
            Pulsar(v->findChild<QPushButton*>("CM_CALCULAR"));
            EXPECT_TRUE(General::Caso.Calculado);
        }
        return v;
    }
};

TEST_F(Contraste_Foco, TheFocusMarkOfEveryControlReaches3To1InEveryPalette) {
    const std::pair<const char*, std::function<QPalette()>> paletas[] = {
        {"default", [] { return QApplication::palette(); }},
        {"dark", [] { Paleta_Oscura o; return QApplication::palette(); }},
        {"pale highlight", Resaltado_Palido},
    };
    for (const auto& [nombre_paleta, hacer] : paletas) {
        Paleta paleta(hacer());
        for (const Control& c : kControles) {
            SCOPED_TRACE(std::string(nombre_paleta) + " " + c.nombre);
            SetUp();
            std::unique_ptr<windows::DesignWindow> v = Abrir(c.ventana);
            QWidget* w = v->findChild<QWidget*>(c.nombre);
            ASSERT_TRUE(w);
            ASSERT_TRUE(w->isVisible());
            w->clearFocus();
            platform::settle();
            const QImage sin = w->grab().toImage();
            // As after a Tab: the window knows the keyboard moved the focus.
            v->setAttribute(Qt::WA_KeyboardFocusChange);
            w->setFocus(Qt::TabFocusReason);
            platform::settle();
            ASSERT_TRUE(w->hasFocus());
            const QImage con = w->grab().toImage();
            const Marca m = Medir_Marca(sin, con, w->parentWidget()->palette().color(QPalette::Window));
            EXPECT_GE(m.visibles, w->width() + w->height())
                << m.visibles << " of " << m.cambiados << " changed pixels stand out";
        }
    }
}

// The mark the style draws (not the push buttons' and fields' own frames)
// shows as the toolkit's does: not after a click, and only on the control
// that holds the focus.
TEST_F(Contraste_Foco, TheFocusMarkShowsOnlyOnceTheKeyboardMovedTheFocusAndWhereItIs) {
    for (const Control& c : {Control{"carac", "OP_V20"}, Control{"flexion", "FG_FLEXION"},
                             Control{"flexion", "LB_INFO"}}) {
        SCOPED_TRACE(c.nombre);
        SetUp();
        std::unique_ptr<windows::DesignWindow> v = Abrir(c.ventana);
        QWidget* w = v->findChild<QWidget*>(c.nombre);
        ASSERT_TRUE(w);
        w->clearFocus();
        platform::settle();
        const QImage sin = w->grab().toImage();
        w->setFocus(Qt::MouseFocusReason);
        platform::settle();
        ASSERT_TRUE(w->hasFocus());
        EXPECT_EQ(w->grab().toImage(), sin) << "a mark after a click";
        v->setAttribute(Qt::WA_KeyboardFocusChange);
        w->clearFocus();
        platform::settle();
        EXPECT_EQ(w->grab().toImage(), sin) << "a mark without the focus";
    }
}

// The picture of every command button, enabled, on its face.
TEST_F(Contraste_Foco, ButtonPicturesStandOutUnderADarkPaletteAndStayAsDrawnUnderTheDefault) {
    for (const bool oscura : {false, true}) {
        SCOPED_TRACE(oscura ? "dark" : "default");
        std::unique_ptr<Paleta_Oscura> o;
        if (oscura) o = std::make_unique<Paleta_Oscura>();
        SetUp();
        Caracteristicas::Poner_Defectos_Confina();
        FM_FLEXION flexion(frame);
        FM_CONFINA confina(frame);
        for (windows::DesignWindow* v : {static_cast<windows::DesignWindow*>(&flexion),
                                         static_cast<windows::DesignWindow*>(&confina)}) {
            Mostrar(*v);
            Pulsar(v->findChild<QPushButton*>("CM_CALCULAR"));
            ASSERT_TRUE(General::Caso.Calculado);
            for (QPushButton* b : v->findChildren<QPushButton*>()) {
                if (!b->text().isEmpty()) continue;
                SCOPED_TRACE(b->objectName().toStdString());
                ASSERT_TRUE(b->isEnabled());
                const QImage img = b->grab().toImage().convertToFormat(QImage::Format_RGB32);
                QRect dibujo(QPoint(0, 0), b->iconSize());
                dibujo.moveCenter(b->rect().center());
                int trazo = 0, visibles = 0, negros = 0;
                for (int y = dibujo.top(); y <= dibujo.bottom(); ++y) {
                    // The face shades from top to bottom: its colour beside the picture.
                    const QColor cara = img.pixelColor(dibujo.left() - 1, y);
                    for (int x = dibujo.left(); x <= dibujo.right(); ++x) {
                        const QColor c = img.pixelColor(x, y);
                        if (Contraste(c, cara) < 1.2) continue;  // the face
                        ++trazo;
                        visibles += Contraste(c, cara) >= 3.0;
                        negros += c == QColor(Qt::black);
                    }
                }
                ASSERT_GT(trazo, 20);
                if (oscura) {
                    // Anti-aliased edges blend with the face.
                    EXPECT_GE(visibles, trazo * 7 / 10) << visibles << " of " << trazo;
                    EXPECT_EQ(negros, 0);
                } else {
                    EXPECT_GT(negros, 0) << "the picture's black ink";
                }
            }
        }
    }
}

// A rectangular section's shorter side is on; a square's, off: its label
// and its field read at 4.5:1 all the same.
TEST_F(Contraste_Foco, DisabledTextReadsInTheDefaultPalette) {
    General::Caso.Tipo_Seccion = 2;
    FM_CONFINA v(frame);
    Mostrar(v);
    platform::settle();
    ASSERT_FALSE(v.LB_LM->isEnabled());
    ASSERT_FALSE(v.TX_LADOMENOR->isEnabled());
    for (QWidget* w : {static_cast<QWidget*>(v.LB_LM), static_cast<QWidget*>(v.TX_LADOMENOR)}) {
        SCOPED_TRACE(w->objectName().toStdString());
        const QImage img = w->grab().toImage();
        const Muestra m = Leer(img, img.rect().adjusted(3, 3, -3, -3));
        EXPECT_GE(m.contraste(), 4.5) << m.texto.name().toStdString() << " on "
                                      << m.fondo.name().toStdString();
    }
}

}  // namespace
