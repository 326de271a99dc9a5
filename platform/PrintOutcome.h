// What became of a print, as a value: printed (perhaps on a stopped queue,
// where it waits), may have been printed, or not printed and why. The
// printing system's failures are told by what it answered (status codes,
// states), never by the words of its messages, which its library
// translates; the user's message is made from the value at the end, and
// reads the same in every locale. Plain C++.
#pragma once

#include "platform/Messages.h"

#include <optional>
#include <string>

namespace platform {

// Why the printing system did not do what was asked.
enum class PrintProblem {
    None,
    SystemSilent,        // no answer within the bound
    ConnectionLost,      // the connection broke, or the answer made no sense
    NoScheduler,         // nothing answers where the scheduler should be
    ServerUnreachable,   // a print server someone named cannot be reached
    EncryptionFailed,    // the encryption asked for could not be set up
    NoPrinters,          // the scheduler has no printer
    NoSuchPrinter,       // the printer (subject) does not exist
    NoDestination,       // the variable (subject) is set but names no printer
    NotAccepting,        // the printer refuses jobs
    WantsPassword,       // the printer asks for a user name and password
    UserRefused,         // the printer takes no jobs of this user
    NoPdf,               // the printer takes no PDF
    NoMoreJobs,          // the scheduler's job limits
    SystemBusy,          // busy or temporarily unavailable
    Refused,             // any other refusal (code)
    DocumentUnreadable,  // the job's own document could not be read
};

struct PrintFailure {
    PrintFailure() = default;
    PrintFailure(PrintProblem p, std::string about = {}, int status = 0)
        : problem(p), subject(std::move(about)), code(status) {}
    PrintProblem problem = PrintProblem::None;
    std::string subject;  // the printer, server or variable it is about
    int code = 0;         // Refused: the scheduler's status code
    bool operator==(const PrintFailure&) const = default;
};

// The failure in the user's words (Spanish, one sentence).
std::string reasonText(const PrintFailure& failure);

// What became of one print.
struct PrintOutcome {
    enum class Kind {
        Printed,             // the printing system holds the whole job
        MayHaveBeenPrinted,  // sent whole, but what became of it is not known
        NotPrinted,
    };
    Kind kind = Kind::Printed;
    std::string printer;         // where it went
    bool queueStopped = false;   // Printed: the queue is stopped, the job waits on it
    std::string reason;          // NotPrinted: why, "" when it is not known

    static PrintOutcome notPrinted(std::string why) {
        PrintOutcome o;
        o.kind = Kind::NotPrinted;
        o.reason = std::move(why);
        return o;
    }
};

// The message that tells the user the outcome; none for a print that
// simply printed.
std::optional<Message> messageOf(const PrintOutcome& outcome);

// The texts of the messages, for the tests that compare with them.
extern const char* const kNotPrintedText;   // "No se ha podido imprimir el informe."
extern const char* const kJobFateUnknownText;
std::string queueStoppedText(const std::string& printer);

}  // namespace platform
