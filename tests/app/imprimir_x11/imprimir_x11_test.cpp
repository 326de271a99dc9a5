// The print's wait on a real X server under a window manager (run by
// tests/app/x11/con_gestor.sh): what the user asks while a print waits for
// the scheduler (the window manager's close, F7, the menu's keys) is held
// back and carried out once the wait ends, with the usual questions,
// whether the print then fails or succeeds. Nothing of it is lost.
#include "app/FM_CONFIG_IMPR.h"
#include "app/Inicio.h"
#include "app/MDI_PRINCIPAL.h"
#include "engine/General.h"
#include "platform/CupsPrinters.h"
#include "platform/Modal.h"
#include "platform/Printers.h"
#include "tests/common/cliente_x.h"
#include "tests/common/planificador.h"
#include "tests/common/relevo.h"
#include "tests/platform_fakes/Fakes.h"
#include "windows/DesignWindow.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kPregunta = "Los datos no se han grabado, ¿desea grabar los datos?";

// Keys as another client sends them to a window (the events the server
// would deliver for a key pressed over it).
class Teclas {
public:
    Teclas() : c_(xcb_connect(nullptr, nullptr)) {}
    ~Teclas() { xcb_disconnect(c_); }

    // Presses and releases `tecla` (a keysym) with Alt held when `alt`.
    void pulsar(xcb_window_t w, uint32_t tecla, bool alt = false) {
        constexpr uint32_t kAlt = 0xffe9;
        constexpr uint16_t kMod1 = 8;
        if (alt) enviar(w, XCB_KEY_PRESS, codigo(kAlt), 0);
        const uint16_t estado = alt ? kMod1 : 0;
        enviar(w, XCB_KEY_PRESS, codigo(tecla), estado);
        enviar(w, XCB_KEY_RELEASE, codigo(tecla), estado);
        if (alt) enviar(w, XCB_KEY_RELEASE, codigo(kAlt), kMod1);
        xcb_flush(c_);
    }

private:
    xcb_keycode_t codigo(uint32_t simbolo) {
        const xcb_setup_t* s = xcb_get_setup(c_);
        const int n = s->max_keycode - s->min_keycode + 1;
        auto* m = xcb_get_keyboard_mapping_reply(
            c_, xcb_get_keyboard_mapping(c_, s->min_keycode, static_cast<uint8_t>(n)), nullptr);
        xcb_keycode_t k = 0;
        if (m) {
            const xcb_keysym_t* v = xcb_get_keyboard_mapping_keysyms(m);
            for (int i = 0; i < n * m->keysyms_per_keycode && !k; ++i)
                if (v[i] == simbolo) k = static_cast<xcb_keycode_t>(s->min_keycode + i / m->keysyms_per_keycode);
        }
        std::free(m);
        return k;
    }
    void enviar(xcb_window_t w, uint8_t tipo, xcb_keycode_t k, uint16_t estado) {
        xcb_key_press_event_t e{};
        e.response_type = tipo;
        e.detail = k;
        e.root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        e.event = w;
        e.same_screen = 1;
        e.state = estado;
        xcb_send_event(c_, 1, w, tipo == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS
                                                       : XCB_EVENT_MASK_KEY_RELEASE,
                       reinterpret_cast<const char*>(&e));
    }
    xcb_connection_t* c_;
};

// The program's printing service, noting the user's keys, clicks and
// closes that reach the program while one of its calls waits for the
// scheduler: held input reaches none then.
class Impresoras_Vigiladas : public QObject, public platform::PrinterService {
public:
    platform::PrinterListing listPrinters() override {
        return Llamada([&] { return real.listPrinters(); });
    }
    std::optional<platform::PrintFailure> a4Margins(const std::string& p,
                                                    platform::PageMargins& m) override {
        return Llamada([&] { return real.a4Margins(p, m); });
    }
    platform::PrintOutcome submitPdf(const std::string& p, const std::string& f,
                                     const std::string& t) override {
        return Llamada([&] { return real.submitPdf(p, f, t); });
    }
    void beginCommand() override { real.beginCommand(); }
    void endCommand() override { real.endCommand(); }
    bool eventFilter(QObject*, QEvent* e) override {
        const auto t = e->type();
        if (en_llamada && (t == QEvent::KeyPress || t == QEvent::MouseButtonPress ||
                           t == QEvent::Close))
            ++entradas;
        return false;
    }

    platform::CupsPrinterService real{4000};
    int entradas = 0;

private:
    template <class F>
    auto Llamada(F f) -> decltype(f()) {
        en_llamada = true;
        auto r = f();
        en_llamada = false;
        return r;
    }
    bool en_llamada = false;
};

class Espera_X11 : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(x.ok());
        ASSERT_TRUE(cups.Arrancar()) << cups.Fallo();
        ASSERT_TRUE(cups.Cola("Cola", "guardar:" + cups.Salida("cola.pdf"), {"-m", "raw"}))
            << cups.Fallo();
        ASSERT_TRUE(cups.Orden("/usr/sbin/lpadmin", {"-d", "Cola"}));
        red.emplace(cups.Socket().toStdString());
        ASSERT_TRUE(red->Arrancar());
        antes_ = platform::setPrinters(&impresoras);
        qApp->installEventFilter(&impresoras);
        General::Caso = General::Datos{};
        principal = Inicio::Main();
        ASSERT_TRUE(principal);
        principal->Cerrar_Presentacion();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(principal.get(), 10000));
        // Framed and active: the window manager takes requests about it,
        // and the keys go to it.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !principal->windowHandle()->frameMargins().isNull(); }, 10000));
        principal->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get(), 10000));
        // A calculated case that was never saved: closing asks.
        principal->mnuCalcularFlexion_Click();
        ASSERT_TRUE(principal->Ventana());
        QTest::mouseClick(principal->Ventana()->findChild<QPushButton*>("CM_CALCULAR"),
                          Qt::LeftButton);
        ASSERT_TRUE(General::Caso.Calculado);
        mensajes.fake.defaultYesNo = platform::Answer::No;
    }
    void TearDown() override {
        principal.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qApp->removeEventFilter(&impresoras);
        platform::setPrinters(antes_);
        cupsSetServer(nullptr);
    }
    xcb_window_t Id() const { return static_cast<xcb_window_t>(principal->winId()); }
    // Ctrl+I's command, with `durante` asked once the print waits for the
    // scheduler (its worker has a task running; the wait serves timers).
    void Imprimir_Con(const std::function<void()>& durante) {
        bool pedido = false;
        QTimer mirar;
        QObject::connect(&mirar, &QTimer::timeout, principal.get(), [&] {
            if (pedido || platform::Worker::tasksRunning() == 0) return;
            mirar.stop();
            durante();
            pedido = true;
        });
        mirar.start(10);
        principal->mnuPrincipalImprimir_Click();
        EXPECT_TRUE(pedido) << "the print did not wait";
        EXPECT_EQ(impresoras.entradas, 0) << "input reached the program during the wait";
    }
    int Preguntas() const {
        int n = 0;
        for (const auto& m : mensajes.fake.shown) n += m.text == kPregunta;
        return n;
    }

    platform::ScopedFakeMessages mensajes;
    platform::ScopedFakeFileDialogs dialogos;
    Cliente_X x;
    Teclas teclas;
    prueba::Planificador cups;
    std::optional<prueba::Relevo> red;
    Impresoras_Vigiladas impresoras;
    platform::PrinterService* antes_ = nullptr;
    std::unique_ptr<MDI_PRINCIPAL> principal;
};

// After the print's message, if any, the frame asks its question and ends,
// once: `cerrar` asked during a print that fails (the scheduler does not
// answer) or succeeds (each answer late).
void Cerrar_Durante(Espera_X11& t, bool imprime, const std::function<void()>& cerrar) {
    if (imprime) {
        t.red->Poner_Retraso(400);
        cupsSetServer(t.red->Servidor().c_str());
    } else {
        t.cups.Pausar();
    }
    QSignalSpy fin(t.principal.get(), &MDI_PRINCIPAL::terminado);
    t.Imprimir_Con(cerrar);
    t.cups.Seguir();
    if (imprime) {
        EXPECT_TRUE(t.mensajes.fake.shown.empty());
    } else {
        ASSERT_FALSE(t.mensajes.fake.shown.empty());
        EXPECT_EQ(t.mensajes.fake.shown[0].text,
                  "No se ha podido imprimir el informe.\nEl sistema de impresión no responde.");
    }
    EXPECT_EQ(fin.count(), 0) << "ended during the print";
    EXPECT_TRUE(QTest::qWaitFor([&] { return fin.count() == 1; }, 10000)) << "the close was lost";
    EXPECT_EQ(t.Preguntas(), 1);
    if (imprime) {
        EXPECT_TRUE(t.cups.Esperar_Salida(t.cups.Salida("cola.pdf")));
    }
}

TEST_F(Espera_X11, TheWindowManagersCloseDuringAPrintThatFails) {
    Cerrar_Durante(*this, false, [&] { x.pedir(Id(), "_NET_CLOSE_WINDOW", {0, 2}); });
}

TEST_F(Espera_X11, TheWindowManagersCloseDuringAPrintThatSucceeds) {
    Cerrar_Durante(*this, true, [&] { x.pedir(Id(), "_NET_CLOSE_WINDOW", {0, 2}); });
}

TEST_F(Espera_X11, F7DuringAPrintThatFails) {
    Cerrar_Durante(*this, false, [&] { teclas.pulsar(Id(), 0xffc4); });
}

// The keys of the menu typed during a print (Alt+P, then C: "Configurar
// impresora") open the printer dialog once the print is over.
TEST_F(Espera_X11, MenuKeysTypedDuringAPrintRunAfterIt) {
    cups.Pausar();
    platform::ScopedModalScript guion;
    guion.push([](QDialog& d) {
        EXPECT_EQ(d.objectName(), "FM_CONFIG_IMPR");
        static_cast<FM_CONFIG_IMPR&>(d).CM_SALIR->click();
    });
    Imprimir_Con([&] {
        teclas.pulsar(Id(), 'p', true);
        teclas.pulsar(Id(), 'c');
    });
    cups.Seguir();
    EXPECT_TRUE(QTest::qWaitFor([&] { return guion.steps.empty(); }, 10000))
        << "the dialog never opened";
}

}  // namespace
