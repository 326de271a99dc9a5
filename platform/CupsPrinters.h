// The printers of the machine's CUPS scheduler, reached on connections of
// the program's own. A call waits at most the bound in all on the clock,
// and so do all the calls of one command (between beginCommand and
// endCommand) together; past that it fails as "not answering". The
// exchanges run on the service's own worker (platform/Worker.h) while the
// caller's window keeps painting and no other command starts; at the
// deadline the socket of the live connection is shut, so neither an answer
// that trickles in nor one that never comes stretches the wait, and every
// connection, a new one after the scheduler closed the last included, is
// made by the program within what is left of the bound. The server is the
// one libcups is set to on the calling thread (CUPS_SERVER, the client
// configuration, or the local scheduler). No call ever asks for a
// password: a printer that wants one fails at once.
#pragma once

#include "platform/Printers.h"
#include "platform/Worker.h"

#include <chrono>
#include <memory>

namespace platform {

// The user is told within 10 s what became of a command, whatever the
// scheduler, the network or the name lookup does.
inline constexpr std::chrono::milliseconds kPromisedWait{10000};
// The bound the program installs for one command in all.
inline constexpr std::chrono::milliseconds kPrintingBound{9000};
// A print asks the printing system three times (the default printer, the
// printer's page, the job); each wait may run the worker's grace past its
// share of the bound.
inline constexpr int kExchangesPerCommand = 3;
static_assert(kPrintingBound + kExchangesPerCommand * kWorkerGrace <= kPromisedWait,
              "the bound, with the grace of every exchange, must keep the promised wait");
// Of a job's share of the bound, the part (in %) kept for learning what
// became of it or cancelling it on a fresh connection (at most half the
// share).
inline constexpr int kJobReservePercent = 30;

class CupsPrinterService : public PrinterService {
public:
    explicit CupsPrinterService(std::chrono::milliseconds bound = kPrintingBound);
    explicit CupsPrinterService(int boundMs) : CupsPrinterService(std::chrono::milliseconds(boundMs)) {}
    ~CupsPrinterService() override;
    CupsPrinterService(CupsPrinterService&&) noexcept;
    CupsPrinterService& operator=(CupsPrinterService&&) noexcept;

    PrinterListing listPrinters() override;
    std::optional<PrintFailure> a4Margins(const std::string& printer,
                                          PageMargins& margins) override;
    PrintOutcome submitPdf(const std::string& printer, const std::string& path,
                           const std::string& title) override;
    void beginCommand() override;
    void endCommand() override;

    // The worker has a task running (perhaps one left behind).
    bool workerBusy() const { return worker_ && worker_->busy(); }

private:
    class Share;

    std::chrono::milliseconds bound_;
    int commands_ = 0;             // nested commands in progress
    Clock::duration left_{};       // of the command in progress
    std::unique_ptr<Worker> worker_;
};

}  // namespace platform
