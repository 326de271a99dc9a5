// One user command's wait on the printing system (a print, the printer
// dialog): the command owns it from its first exchange to its message.
// While it lives the hourglass shows, the program counts as busy (no frame
// command runs), user input is held back (platform/Worker.h: its input
// policy), and the command's exchanges share the printing service's bound
// in all. end() (or the end of the scope) lets the held input through
// while the command is still busy, so what it asks waits at the gate and
// runs after the command; then the hourglass goes, before the command
// shows its message or asks for a file.
#pragma once

#include "platform/Busy.h"
#include "platform/Hourglass.h"
#include "platform/Worker.h"

#include <optional>

namespace platform {

class PrinterService;

class PrintWait {
public:
    PrintWait();
    ~PrintWait() { end(); }
    PrintWait(const PrintWait&) = delete;
    PrintWait& operator=(const PrintWait&) = delete;

    void end();

private:
    PrinterService* service_ = nullptr;
    std::optional<Hourglass> hourglass_;
    std::optional<BusyScope> busy_;
    std::optional<InputHold> hold_;
};

}  // namespace platform
