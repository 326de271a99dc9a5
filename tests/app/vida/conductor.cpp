// The program itself (Programa::Ejecutar), driven as a user would drive it,
// for the tests that end it from outside (vida_test.cpp). Set by the
// environment:
//   KESTRAM_CONDUCTOR_CASO      "flexion": opens a flexure case and types in
//                               a field (an unsaved case); otherwise nothing.
//   KESTRAM_CONDUCTOR_RESPUESTAS  answers, in order, to the boxes and
//                               dialogs that show: "si", "no", "cancelar",
//                               a file name for a file dialog, or "espera":
//                               left on show until the order "soltar".
//   KESTRAM_CONDUCTOR_GRABAR    after typing, saves the case to this file.
//   KESTRAM_CONDUCTOR_LENTO     each write of that save waits this many ms.
// It takes orders on its standard input, one a line, as a user's acts:
//   soltar                      closes the box or dialog left on show;
//   salir, guardar              the exit command (F7), the save (Ctrl+S);
//   cerrar                      the design window's close box;
//   nueva                       the flexure command: a new flexure case;
//   escribir <campo> <texto>    types in a field of the window, not left;
//   dejar <campo>               leaves that field, as Tab does;
//   abrir <ventana>             opens a modal window as its command does:
//                               "campo" (a refused text left, its message),
//                               "coeficientes", "acerca", "guardar_como",
//                               "impresora", "imprimir" (calculates first).
// It prints, one line each: "PREGUNTA <text>" for a box, "DIALOGO" for a
// file dialog, "VENTANA <name>" for another dialog, "GRABANDO" as the held
// save writes, "ORDEN <order>" once an order is done (or, for "abrir",
// asked); once ready "LISTO <window kind or -> <Modificado>
// <Nombre_Fichero>", then "ESTADO" and the same each time that changes.
#include "app/MDI_PRINCIPAL.h"
#include "app/Programa.h"
#include "app/fichero/fichero_disk.h"
#include "engine/General.h"
#include "platform/FieldLeave.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QtTest/QTest>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string Entorno(const char* nombre) {
    const char* v = std::getenv(nombre);
    return v ? v : "";
}

void Decir(const std::string& linea) {
    std::printf("%s\n", linea.c_str());
    std::fflush(stdout);
}

std::vector<std::string> Respuestas() {
    std::vector<std::string> r;
    std::string resto = Entorno("KESTRAM_CONDUCTOR_RESPUESTAS");
    while (!resto.empty()) {
        const std::size_t coma = resto.find(',');
        r.push_back(resto.substr(0, coma));
        resto = coma == std::string::npos ? "" : resto.substr(coma + 1);
    }
    return r;
}

// A save of one file whose writes wait, on the real disk.
class Disco_Lento : public fichero::FileSystem {
public:
    Disco_Lento(std::string lento, int ms) : lento_(std::move(lento)), ms_(ms) {}
    std::unique_ptr<fichero::OutputFile> create(const std::string& t, fichero::Outcome& f) override {
        auto real = fichero::realFileSystem().create(t, f);
        if (!real || t != lento_) return real;
        return std::make_unique<Lento>(std::move(real), ms_);
    }
    fichero::Outcome read(const std::string& p, std::string& c) override {
        return fichero::realFileSystem().read(p, c);
    }
    std::optional<fichero::FileIdentity> identity(const std::string& p) override {
        return fichero::realFileSystem().identity(p);
    }

private:
    struct Lento : fichero::OutputFile {
        Lento(std::unique_ptr<fichero::OutputFile> r, int ms) : real(std::move(r)), ms(ms) {}
        fichero::Outcome write(std::string_view b) override {
            Decir("GRABANDO");
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            return real->write(b);
        }
        fichero::Outcome commit() override { return real->commit(); }
        std::unique_ptr<fichero::OutputFile> real;
        int ms;
    };
    std::string lento_;
    int ms_;
};

std::vector<std::string> respuestas;
QPointer<QWidget> retenida;  // the box or dialog left on show ("espera")

std::string Siguiente(const char* sin_respuesta) {
    if (respuestas.empty()) return sin_respuesta;
    std::string r = respuestas.front();
    respuestas.erase(respuestas.begin());
    return r;
}

// Closes a box or dialog: the box's button of the answer, or the dialog rejected.
void Cerrar(QWidget* modal, const std::string& r) {
    if (auto* caja = qobject_cast<QMessageBox*>(modal)) {
        for (QAbstractButton* b : caja->buttons()) {
            const auto rol = caja->buttonRole(b);
            if ((r == "si" && rol == QMessageBox::YesRole) ||
                (r == "no" && rol == QMessageBox::NoRole) ||
                (r != "si" && r != "no" && rol == QMessageBox::AcceptRole)) {
                QTimer::singleShot(0, b, &QAbstractButton::click);
                return;
            }
        }
    } else if (auto* dialogo = qobject_cast<QDialog*>(modal)) {
        QTimer::singleShot(0, dialogo, &QDialog::reject);
    }
}

// Answers whatever modal box or dialog is on show, in turn.
void Responder() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal->property("respondido").toBool() || !qobject_cast<QDialog*>(modal)) return;
    modal->setProperty("respondido", true);
    auto* caja = qobject_cast<QMessageBox*>(modal);
    auto* dialogo = qobject_cast<QFileDialog*>(modal);
    Decir(caja ? "PREGUNTA " + caja->text().toStdString()
               : dialogo ? std::string("DIALOGO") : "VENTANA " + modal->objectName().toStdString());
    const std::string r = Siguiente(caja ? "" : "cancelar");
    if (r == "espera") {
        retenida = modal;
    } else if (dialogo && r != "cancelar") {
        // Once the dialog has put its own proposal in the name field.
        QTimer::singleShot(0, dialogo, [dialogo, r] {
            // As a user types it: the folder, then the name in its field.
            const QFileInfo elegido(QString::fromStdString(r));
            dialogo->setDirectory(elegido.absolutePath());
            if (auto* nombre = dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                nombre->setText(elegido.fileName());
            static_cast<QDialog*>(dialogo)->accept();
        });
    } else {
        Cerrar(modal, r);
    }
}

// Answers a box or dialog once it is on show, from the loop it runs.
class Al_Mostrar : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && qobject_cast<QDialog*>(o)) QTimer::singleShot(0, this, &Responder);
        return false;
    }
};

// Selects the field's text and types over it, as a user does; not left.
void Teclear(MDI_PRINCIPAL& principal, const QString& campo, const QString& texto) {
    if (!principal.Ventana()) return;
    auto* c = principal.Ventana()->findChild<QLineEdit*>(campo);
    if (!c) return;
    c->setFocus();
    c->selectAll();
    QTest::keyClicks(c, texto);
}

// A modal window opened as its command opens it.
void Abrir(MDI_PRINCIPAL& principal, const std::string& ventana) {
    windows::DesignWindow* w = principal.Ventana();
    if (ventana == "campo" && w) {
        Teclear(principal, QStringLiteral("TX_ANCHO"), QStringLiteral("abc"));
        platform::leaveField(w->findChild<QLineEdit*>(QStringLiteral("TX_ANCHO")));
    } else if (ventana == "coeficientes" && w) {
        w->findChild<QPushButton*>(QStringLiteral("CM_GAMMA1"))->click();
    } else if (ventana == "acerca") {
        principal.mnuAyudaAcerca->trigger();
    } else if (ventana == "guardar_como") {
        principal.mnuPrincipalGuardarcomo->trigger();
    } else if (ventana == "impresora") {
        principal.mnuPrincipalConfigurar->trigger();
    } else if (ventana == "imprimir" && w) {
        platform::clickAsUser(w->findChild<QPushButton*>(QStringLiteral("CM_CALCULAR")));
        principal.mnuPrincipalImprimir->trigger();
    }
}

// One order of the standard input.
void Obedecer(MDI_PRINCIPAL& principal, const std::string& linea) {
    std::istringstream in(linea);
    std::string orden, a, b;
    in >> orden >> a >> b;
    if (orden == "soltar") {
        if (retenida) Cerrar(retenida, "");
        retenida = nullptr;
    } else if (orden == "salir") {
        principal.mnuPrincipalSalir->trigger();
    } else if (orden == "guardar") {
        principal.mnuPrincipalGuardar->trigger();
    } else if (orden == "nueva") {
        principal.mnuCalcularFlexion->trigger();
    } else if (orden == "cerrar") {
        if (principal.Subventana()) principal.Subventana()->close();
    } else if (orden == "escribir") {
        Teclear(principal, QString::fromStdString(a), QString::fromStdString(b));
    } else if (orden == "dejar") {
        if (principal.Ventana())
            platform::leaveField(principal.Ventana()->findChild<QLineEdit*>(QString::fromStdString(a)));
    } else if (orden == "abrir") {
        // From the event loop, as a click is.
        QTimer::singleShot(0, &principal, [&principal, a] { Abrir(principal, a); });
    }
    Decir("ORDEN " + linea);
}

std::string Estado(MDI_PRINCIPAL& principal) {
    const auto& c = General::Caso;
    const int kind = principal.Ventana() ? static_cast<int>(principal.Ventana()->kind()) : -1;
    return (kind < 0 ? std::string("-") : std::to_string(kind)) + " " + std::to_string(c.Modificado) +
           " " + c.Nombre_Fichero;
}

// The user's part: the case typed, the ready line, the save.
void Empezar(MDI_PRINCIPAL& principal) {
    if (Entorno("KESTRAM_CONDUCTOR_CASO") == "flexion") {
        principal.mnuCalcularFlexion_Click();
        Teclear(principal, QStringLiteral("TX_ANCHO"), QStringLiteral("0,55"));
    }
    Decir("LISTO " + Estado(principal));
    const std::string destino = Entorno("KESTRAM_CONDUCTOR_GRABAR");
    if (!destino.empty()) {
        General::Caso.Nombre_Fichero = destino;
        General::Caso.Sin_Nombre = false;
        principal.mnuPrincipalGuardar_Click();
        Decir("GRABADO");
    }
}

// Back in the main loop, with no box on show: not inside a box's own loop,
// where a timer may fire just after the box was answered and before the
// step that showed it goes on.
bool En_Reposo() {
    return !QApplication::activeModalWidget() && QThread::currentThread()->loopLevel() <= 1;
}

}  // namespace

int main(int argc, char** argv) {
    respuestas = Respuestas();
    const int lento = std::atoi(Entorno("KESTRAM_CONDUCTOR_LENTO").c_str());
    Disco_Lento disco(Entorno("KESTRAM_CONDUCTOR_GRABAR"), lento);
    std::unique_ptr<fichero::ScopedFileSystem> seam;
    if (lento > 0) seam = std::make_unique<fichero::ScopedFileSystem>(disco);

    return Programa::Ejecutar(argc, argv, [&](MDI_PRINCIPAL& principal) {
        auto* respondedor = new QTimer(&principal);
        QObject::connect(respondedor, &QTimer::timeout, [] { Responder(); });
        respondedor->start(20);
        // A box or dialog is answered as soon as it shows, before any order
        // that comes meanwhile.
        qApp->installEventFilter(new Al_Mostrar(&principal));
        // Once the start's own steps are over (the offer of a recovered
        // case answered, and what its answer opened).
        auto* listo = new QTimer(&principal);
        auto* estado = new std::string;
        QObject::connect(listo, &QTimer::timeout, &principal, [&principal, estado] {
            if (!En_Reposo()) return;
            const std::string ahora = Estado(principal);
            if (estado->empty()) {
                Empezar(principal);
                *estado = Estado(principal);
            } else if (ahora != *estado) {
                *estado = ahora;
                Decir("ESTADO " + ahora);
            }
        });
        QObject::connect(&principal, &QObject::destroyed, [estado] { delete estado; });
        listo->start(50);
        // The orders, read as they come.
        auto* ordenes = new QSocketNotifier(0, QSocketNotifier::Read, &principal);
        auto* resto = new std::string;
        QObject::connect(ordenes, &QSocketNotifier::activated, &principal, [&principal, ordenes, resto] {
            char buf[256];
            const ssize_t n = ::read(0, buf, sizeof buf);
            if (n <= 0) {
                ordenes->setEnabled(false);
                return;
            }
            resto->append(buf, static_cast<std::size_t>(n));
            for (std::size_t nl; (nl = resto->find('\n')) != std::string::npos;) {
                const std::string linea = resto->substr(0, nl);
                resto->erase(0, nl + 1);
                Obedecer(principal, linea);
            }
        });
        QObject::connect(&principal, &QObject::destroyed, [resto] { delete resto; });
    });
}
