// The printing service on its own, for the test that gives it a terminal
// of its own (imprimir_test.cpp): it waits for the line typed on the
// terminal, prints a PDF file on a queue, and writes on descriptor 3 how
// much of that line it left unread, how long the print took, and the
// print's reason when it did not print.
//   imprimir_terminal SERVER QUEUE FILE
#include "platform/CupsPrinters.h"

#include <cups/cups.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    pollfd linea{0, POLLIN, 0};
    poll(&linea, 1, 5000);
    cupsSetServer(argv[1]);
    const auto inicio = std::chrono::steady_clock::now();
    const platform::PrintOutcome r =
        platform::CupsPrinterService(3000).submitPdf(argv[2], argv[3], "Informe");
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - inicio)
                        .count();
    int pendiente = 0;
    ioctl(0, FIONREAD, &pendiente);
    const std::string informe =
        std::to_string(pendiente) + " " + std::to_string(ms) + "\n" + r.reason;
    return ::write(3, informe.data(), informe.size()) == static_cast<ssize_t>(informe.size()) ? 0 : 1;
}
