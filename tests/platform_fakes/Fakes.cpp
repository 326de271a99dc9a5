#include "tests/platform_fakes/Fakes.h"

namespace platform {

// Every request is recorded, even once the queue is empty; each queued answer is taken off the
// front and used once.
std::optional<std::string> FakeFileDialogs::ask(const FileRequest& request) {
    asked.push_back(request);
    if (answers.empty()) return std::nullopt;
    std::optional<std::string> a = answers.front();
    answers.pop_front();
    return a;
}

bool FakeLauncher::startProgram(const std::string& program,
                                const std::vector<std::string>& arguments) {
    calls.push_back(Call{program, arguments, {}});
    return result;
}

bool FakeLauncher::openDocument(const std::string& pathOrUrl) {
    calls.push_back(Call{{}, {}, pathOrUrl});
    return result;
}

// The margins are left untouched: the named printer is reported as missing.
std::optional<PrintFailure> FakePrinters::a4Margins(const std::string& printer, PageMargins&) {
    return PrintFailure{PrintProblem::NoSuchPrinter, printer};
}

PrintOutcome FakePrinters::submitPdf(const std::string& printer, const std::string&,
                                     const std::string&) {
    PrintOutcome o = PrintOutcome::notPrinted(reasonText({PrintProblem::NoSuchPrinter, printer}));
    o.printer = printer;
    return o;
}

// Whatever setPrinters returns is put back by the destructor.
ScopedFakePrinters::ScopedFakePrinters() : previous_(setPrinters(&fake)) { setCurrentPrinter({}); }

ScopedFakePrinters::~ScopedFakePrinters() {
    setPrinters(previous_);
    setCurrentPrinter({});
}

void installFallbackServices() {
    installFallbackMessages();
    static FakeFileDialogs dialogs;
    setFileDialogs(&dialogs);
    static FakeLauncher launcher;
    // Set on every call, so a second install also undoes a test's change.
    launcher.result = false;
    setLauncher(&launcher);
    static FakePrinters printers;
    setPrinters(&printers);
}

}  // namespace platform
