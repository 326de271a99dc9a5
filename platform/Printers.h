// The printers the program can print on: the system's printers, in the
// system's order, followed by "Archivo PDF" (a PDF file on disk), so a
// machine without a printer still prints. The program's current printer is
// the destination `lp` would choose until the user selects another; the
// choice lasts for the run (or until its printer goes) and never changes
// the system's default. Tests install a fake list.
//
// Every exchange with the printing system is bounded in time, and so is each
// user command in all (platform/PrintWait.h): a system that does not answer
// is a failure, never a wait without end. Failures are values
// (platform/PrintOutcome.h).
#pragma once

#include "platform/PrintOutcome.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

inline constexpr const char* kPdfPrinter = "Archivo PDF";

// One listing of the system's printers.
struct PrinterListing {
    std::vector<std::string> names;  // device names, in the system's order
    // The destination a print with no printer chosen goes to (as lp
    // chooses it); it may name a printer the system does not have. "" when
    // there is none.
    std::string defaultName;
    // The list could not be read (names holds what was).
    std::optional<PrintFailure> failure;
    // The list was read, but the default could not be told.
    std::optional<PrintFailure> defaultFailure;
};

// The margins of the printable area of an A4 sheet, in centimetres.
struct PageMargins {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

class PrinterService {
public:
    virtual ~PrinterService() = default;
    virtual PrinterListing listPrinters() = 0;
    // The printable area the printer reports for A4 portrait; none, or why
    // the printer cannot print.
    virtual std::optional<PrintFailure> a4Margins(const std::string& printer,
                                                  PageMargins& margins) = 0;
    // Sends a finished PDF as one job named `title`: A4, portrait, unscaled.
    // Printed once the printing system holds the whole job; a job not taken
    // whole within the bound is cancelled.
    virtual PrintOutcome submitPdf(const std::string& printer, const std::string& path,
                                   const std::string& title) = 0;
    // The calls between these two are the steps of one user command and
    // share one bound in all (platform/PrintWait.h calls them).
    virtual void beginCommand() {}
    virtual void endCommand() {}
};

// The service in force (see platform/Services.h: asking before one is
// installed stops the program). setPrinters gives back the one it replaces.
PrinterService& printers();
PrinterService* setPrinters(PrinterService* service);  // nullptr: none

// The printers offered to the user and the one the next print will use,
// from one listing.
struct PrinterChoice {
    std::vector<std::string> offered;  // the system's, then "Archivo PDF"
    std::string current;               // "" when no print can be made now
    // What kept the listing from being whole, as the user is told ("" when
    // nothing): the list could not be read (offered is then partial), or
    // the default could not be told.
    std::string problem;
    // What changed or is wrong with the printer in force (the one chosen
    // earlier has gone, and is dropped; the default is not among the
    // printers); "" when nothing.
    std::string notice;
};
PrinterChoice printerChoice();

// The program's current printer: the one selected in this run, else the
// destination lp would choose (as the service tells it), else the first
// printer, else "Archivo PDF". "" when the system must be asked and does not
// answer, or names a destination it does not have: why (if given) tells.
std::string currentPrinter(PrintFailure* why = nullptr);
// "" goes back to the destination lp would choose.
void setCurrentPrinter(const std::string& name);

}  // namespace platform
