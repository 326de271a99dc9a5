#include "app/Sesion.h"

#include "app/MDI_PRINCIPAL.h"
#include "app/fichero/copia_recuperacion.h"
#include "app/fichero/fichero.h"
#include "engine/General.h"
#include "platform/DisplayLoss.h"
#include "platform/Messages.h"
#include "platform/SessionManager.h"
#include "platform/Signals.h"
#include "platform/Temporaries.h"
#include "windows/Cierre_Ventana.h"

#include <QObject>
#include <QPointer>

#include <optional>
#include <string>

namespace Sesion {

namespace {

using windows::DesignKind;

// The window whose case this run's copy holds.
QPointer<windows::DesignWindow> ventanaCopia;

// The copy goes once its case has been saved or discarded: the window that
// held it is gone (closed after its question) or its case is on disk.
void Copia_Al_Dia(MDI_PRINCIPAL& principal) {
    windows::DesignWindow* w = principal.Ventana();
    if (ventanaCopia && ventanaCopia == w && windows::Caso_Sin_Grabar(*w)) return;
    ventanaCopia = nullptr;
    fichero::Quitar_Copia();
}

// The unsaved case of the window on show, from its fields as shown where
// they are valid; nothing when it holds none worth keeping.
std::optional<fichero::Caso_Copia> Caso_Sin_Guardar(windows::DesignWindow* w) {
    if (!w || !windows::Caso_Sin_Grabar(*w)) return std::nullopt;
    auto& c = General::Caso;
    const bool error = c.Error_Datos;
    w->Recoger_Datos();
    c.Error_Datos = error;
    return fichero::Tomar_Caso(w->kind() == DesignKind::Confina,
                               w->kind() == DesignKind::FlexionT ? 2 : 1);
}

// Keeps the case on show in this run's copy. False when it has a case
// worth keeping and the copy could not be written (said on stderr).
bool Guardar_Copia(MDI_PRINCIPAL& principal) {
    windows::DesignWindow* w = principal.Ventana();
    const std::optional<fichero::Caso_Copia> caso = Caso_Sin_Guardar(w);
    if (!caso) return true;
    if (fichero::Escribir_Copia(*caso)) return false;
    ventanaCopia = w;
    return true;
}

// The program is ended from outside (a signal, the display gone).
void Ultimo_Paso(MDI_PRINCIPAL& principal) {
    Guardar_Copia(principal);
    platform::removeTemporaries();
}

// The session manager's requests. Each save request waits at the frame's
// gate, so that no question comes and no window goes while a handler, a
// message, a dialog or a print wait is on the stack, and is answered once:
//  - nothing unsaved: saved;
//  - no question allowed: the case goes to the copy, and the request is
//    answered as saved only when it is there (a logout then goes on);
//  - a question allowed: the frame's save question. "Sí" saves (the window
//    stays: a checkpoint goes on with the session, a logout ends it later);
//    "No" leaves the case as it is, and a logout that goes on discards it.
//    A save that does not happen cancels a logout.
// Nothing here changes the case: a checkpoint, and a logout that is
// cancelled, leave it modified and unsaved as they found it.
class Escritorio {
public:
    explicit Escritorio(MDI_PRINCIPAL& principal)
        : principal_(principal),
          gestor_({[this] { principal_.Orden(QStringLiteral("Sesion"), [this] { Atender(); }); },
                   [this] { principal_.Orden(QStringLiteral("SesionPregunta"), [this] { Preguntar(); }); },
                   [this] { Al_Morir(); }, [this] { Al_Cancelar(); }}) {}

private:
    enum class Paso { Libre, Esperando_Permiso, Preguntando };

    void Atender() {
        const std::optional<platform::SaveRequest> r = gestor_.request();
        // A question on show answers whatever request came meanwhile; the
        // leave to ask asked for a request since replaced may not come.
        if (paso_ == Paso::Preguntando || !r) return;
        paso_ = Paso::Libre;
        if (r->cancelled) {
            gestor_.saveDone(false);  // a logout that will not happen: nothing to save for it
            return;
        }
        if (r->shutdown) soltado_.reset();
        windows::DesignWindow* w = principal_.Ventana();
        if (!w || !windows::Caso_Sin_Grabar(*w)) {
            gestor_.saveDone(true);
        } else if (!r->mayAsk) {
            // Not in the copy: not saved, which lets the manager cancel a logout.
            gestor_.saveDone(Guardar_Copia(principal_));
        } else {
            paso_ = Paso::Esperando_Permiso;
            gestor_.askUser();
        }
    }

    void Preguntar() {
        if (paso_ != Paso::Esperando_Permiso || !gestor_.request()) return;
        paso_ = Paso::Preguntando;
        QPointer<windows::DesignWindow> w = principal_.Ventana();
        bool guardado = true;
        if (w && windows::Caso_Sin_Grabar(*w)) guardado = windows::Grabar_Al_Cerrar(*w);
        paso_ = Paso::Libre;
        // The answer goes to the request in force now (one may have come meanwhile).
        const std::optional<platform::SaveRequest> r = gestor_.request();
        if (!r) return;
        // "No": a logout that goes on discards the case as it is now.
        if (guardado && w && r->shutdown && !r->cancelled)
            if (const std::optional<fichero::Caso_Copia> caso = Caso_Sin_Guardar(w)) soltado_ = caso->datos;
        gestor_.userAsked(!guardado && r->shutdown);
        gestor_.saveDone(guardado);
    }

    // The manager will not grant a question for a logout it has cancelled.
    void Al_Cancelar() {
        soltado_.reset();
        if (paso_ != Paso::Esperando_Permiso) return;
        paso_ = Paso::Libre;
        gestor_.saveDone(false);
    }

    // The logout goes on: the case is kept at once unless the user let it
    // go, and the program ends once nothing is on the stack.
    void Al_Morir() {
        Guardar_O_Soltar();
        principal_.Orden(QStringLiteral("FinSesion"), [this] {
            Guardar_O_Soltar();
            principal_.Terminar_Sin_Pregunta();
        });
    }

    void Guardar_O_Soltar() {
        if (soltado_) {
            const std::optional<fichero::Caso_Copia> caso = Caso_Sin_Guardar(principal_.Ventana());
            if (caso && caso->datos == *soltado_) {
                ventanaCopia = nullptr;
                fichero::Quitar_Copia();
                return;
            }
        }
        Guardar_Copia(principal_);
    }

    MDI_PRINCIPAL& principal_;
    platform::SessionManager gestor_;
    Paso paso_ = Paso::Libre;
    std::optional<std::string> soltado_;  // the case the user let go for the logout under way
};

}  // namespace

void Ofrecer_Copias(MDI_PRINCIPAL& principal) {
    std::vector<fichero::Copia_Dejada> copias = fichero::Copias_Dejadas();
    if (copias.empty()) return;
    principal.Cerrar_Presentacion();  // nothing covers the question
    auto& c = General::Caso;
    for (fichero::Copia_Dejada& copia : copias) {
        if (platform::showMessage("Se ha recuperado un caso que no llegó a grabarse. ¿Desea abrirlo?",
                                  platform::Icon::Question,
                                  platform::Buttons::YesNo) != platform::Answer::Yes) {
            copia.Borrar();
            continue;
        }
        // The case on show first goes as any case does; kept, this copy waits.
        if (!principal.Cerrar_Ventanas()) continue;
        Copia_Al_Dia(principal);
        c.Error_Datos = false;
        DesignKind kind = DesignKind::Confina;
        bool avisado = false;
        if (copia.Datos().ends_with(".krc")) {
            avisado = fichero::Leer_Confina(copia.Datos());
        } else {
            int16_t tipo = 0;
            avisado = fichero::Leer_Flexion(copia.Datos(), tipo);
            kind = tipo == 2 ? DesignKind::FlexionT : DesignKind::Flexion;
        }
        if (c.Error_Datos) {
            if (!avisado)
                platform::showMessage("Los datos almacenados no son correctos.", platform::Icon::Critical);
            copia.Apartar();
            continue;
        }
        c.Abriendo_Fichero = true;
        c.Calculado = false;
        principal.Mostrar_Caso(kind);
        // Not saved: closing asks, and a save goes to its own file, asking
        // first when another program has written it since the ended run did.
        fichero::Poner_Conocido(copia.Fichero());
        c.Nombre_Fichero = copia.Fichero().ruta;
        c.Sin_Nombre = c.Nombre_Fichero.empty();
        c.Guardado = false;
        c.Modificado = true;
        copia.Adoptar();
        ventanaCopia = principal.Ventana();
    }
}

struct Vigilancia::Estado {
    explicit Estado(MDI_PRINCIPAL& principal)
        : senales(
              &principal, [&principal](int) { Ultimo_Paso(principal); },
              [] { fichero::Escribir_Reserva(); }),
          pantalla([&principal] { Ultimo_Paso(principal); }),
          escritorio(principal) {
        QObject::connect(&principal, &MDI_PRINCIPAL::ordenHecha, &contexto,
                         [&principal] { Copia_Al_Dia(principal); });
        QObject::connect(&principal, &MDI_PRINCIPAL::terminado, &contexto,
                         [&principal] { Copia_Al_Dia(principal); });
    }
    QObject contexto;  // the connections above live as long as this
    platform::EndSignals senales;
    platform::DisplayLossWatch pantalla;
    Escritorio escritorio;
};

Vigilancia::Vigilancia(MDI_PRINCIPAL& principal) : estado_(std::make_unique<Estado>(principal)) {}

Vigilancia::~Vigilancia() = default;

}  // namespace Sesion
