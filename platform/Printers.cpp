#include "platform/Printers.h"
#include "platform/Services.h"

#include <algorithm>

namespace platform {

namespace {

PrinterService* current = nullptr;
std::string chosen;  // selected in this run; "" = lp's destination

bool listed(const PrinterListing& l, const std::string& name) {
    return std::find(l.names.begin(), l.names.end(), name) != l.names.end();
}

// The printer a print with none chosen goes to, from a listing: the
// default, else the first printer, else "Archivo PDF"; "" with why not when
// the listing failed or the default is not among the printers.
std::string defaultOf(const PrinterListing& l, std::optional<PrintFailure>& problem) {
    problem = l.failure ? l.failure : l.defaultFailure;
    if (problem) return {};
    if (!l.defaultName.empty()) {
        if (listed(l, l.defaultName)) return l.defaultName;
        problem = PrintFailure{PrintProblem::NoSuchPrinter, l.defaultName};
        return {};
    }
    return l.names.empty() ? std::string(kPdfPrinter) : l.names.front();
}

}  // namespace

PrinterService& printers() { return serviceInForce(current, "printer"); }

PrinterService* setPrinters(PrinterService* service) {
    PrinterService* before = current;
    current = service;
    return before;
}

PrinterChoice printerChoice() {
    const PrinterListing l = printers().listPrinters();
    PrinterChoice c;
    c.offered = l.names;
    c.offered.push_back(kPdfPrinter);
    // A default that names no printer is no failure to read it: the notice
    // below tells it.
    const bool namesNone =
        l.defaultFailure && l.defaultFailure->problem == PrintProblem::NoDestination;
    if (l.failure)
        c.problem = "No se ha podido leer la lista de impresoras.\n" + reasonText(*l.failure);
    else if (l.defaultFailure && !namesNone)
        c.problem = "No se ha podido saber cuál es la impresora por defecto.\n" +
                    reasonText(*l.defaultFailure);
    // A printer chosen earlier that the whole listing no longer holds is
    // dropped, and the user told so.
    if (!chosen.empty() && !l.failure && chosen != kPdfPrinter && !listed(l, chosen)) {
        c.notice = "La impresora «" + chosen + "» ya no está disponible.";
        chosen.clear();
    }
    if (!chosen.empty()) {
        c.current = chosen;
        return c;
    }
    std::optional<PrintFailure> problem;
    c.current = defaultOf(l, problem);
    if (!l.failure && (!l.defaultFailure || namesNone) && problem)
        c.notice += (c.notice.empty() ? "" : "\n") + reasonText(*problem);
    return c;
}

std::string currentPrinter(PrintFailure* why) {
    if (!chosen.empty()) return chosen;
    std::optional<PrintFailure> problem;
    const std::string p = defaultOf(printers().listPrinters(), problem);
    if (why) *why = problem.value_or(PrintFailure{});
    return p;
}

void setCurrentPrinter(const std::string& name) { chosen = name; }

}  // namespace platform
