/*
 * Turns a print outcome into the Spanish message the user sees, or into none. reasonText builds
 * one sentence for each PrintProblem and names the subject (a printer, server or variable) where
 * the case uses one. messageOf chooses the text by the outcome's kind and, for a report that was
 * not printed, adds the reason on its own line.
 */
#include "platform/PrintOutcome.h"

#include <cstdio>

namespace platform {

const char* const kNotPrintedText = "No se ha podido imprimir el informe.";
const char* const kJobFateUnknownText =
    "El informe se ha enviado entero, pero el sistema de impresión no ha confirmado que lo haya "
    "recibido: puede que se haya impreso. Mire la cola de la impresora antes de imprimirlo otra "
    "vez.";

std::string queueStoppedText(const std::string& printer) {
    return "La impresora «" + printer +
           "» está detenida: el informe queda en su cola hasta que se reanude.";
}

std::string reasonText(const PrintFailure& f) {
    // Names the printer when a subject is given, and otherwise the printing system.
    const std::string who = f.subject.empty() ? std::string("El sistema de impresión")
                                              : "La impresora «" + f.subject + "»";
    switch (f.problem) {
    // An empty reason means messageOf adds no second line.
    case PrintProblem::None: return {};
    case PrintProblem::SystemSilent: return "El sistema de impresión no responde.";
    case PrintProblem::ConnectionLost:
        return "Se ha perdido la comunicación con el sistema de impresión.";
    case PrintProblem::NoScheduler: return "No se puede conectar con el sistema de impresión.";
    case PrintProblem::ServerUnreachable:
        return "No se puede conectar con el servidor de impresión «" + f.subject + "».";
    case PrintProblem::EncryptionFailed:
        return "El sistema de impresión pide una conexión cifrada que no se ha podido establecer.";
    case PrintProblem::NoPrinters: return "El sistema de impresión no tiene impresoras.";
    case PrintProblem::NoSuchPrinter: return "La impresora «" + f.subject + "» no está disponible.";
    case PrintProblem::NoDestination:
        return "La variable " + f.subject + " no nombra ninguna impresora.";
    case PrintProblem::NotAccepting: return who + " no acepta trabajos.";
    case PrintProblem::WantsPassword: return who + " pide un nombre de usuario y una contraseña.";
    case PrintProblem::UserRefused: return who + " no admite trabajos de este usuario.";
    case PrintProblem::NoPdf: return who + " no admite documentos PDF.";
    case PrintProblem::NoMoreJobs: return who + " no admite más trabajos por ahora.";
    case PrintProblem::SystemBusy: return "El sistema de impresión está ocupado; inténtelo más tarde.";
    case PrintProblem::Refused: {
        char code[16];
        // Keeps the low 16 bits as four hex digits: 0x10507 prints as "0x0507". The 16-byte buffer
        // holds the "0x", the four digits and the terminator.
        std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(f.code) & 0xFFFFu);
        return "El sistema de impresión ha rechazado la petición (código " + std::string(code) + ").";
    }
    case PrintProblem::DocumentUnreadable: return "No se ha podido leer el documento.";
    }
    // Reached only by a value outside the listed cases.
    return {};
}

std::optional<Message> messageOf(const PrintOutcome& o) {
    switch (o.kind) {
    case PrintOutcome::Kind::Printed:
        // A normal print shows nothing; a stopped queue gives a warning that names the printer.
        if (!o.queueStopped) return std::nullopt;
        return Message{queueStoppedText(o.printer), Icon::Exclamation};
    case PrintOutcome::Kind::MayHaveBeenPrinted:
        return Message{kJobFateUnknownText, Icon::Exclamation};
    // Leaves the switch and falls through to the shared not-printed text below.
    case PrintOutcome::Kind::NotPrinted: break;
    }
    std::string text = kNotPrintedText;
    // For example, a SystemSilent reason adds "El sistema de impresión no responde." as a second
    // line.
    if (!o.reason.empty()) text += "\n" + o.reason;
    return Message{text, Icon::Exclamation};
}

}  // namespace platform
