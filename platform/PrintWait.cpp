#include "platform/PrintWait.h"

#include "platform/Printers.h"

namespace platform {

PrintWait::PrintWait() : service_(&printers()) {
    hourglass_.emplace();
    busy_.emplace();
    hold_.emplace();
    service_->beginCommand();
}

void PrintWait::end() {
    if (!hold_) return;
    service_->endCommand();
    hold_.reset();  // the held input, through the gate
    busy_.reset();
    hourglass_.reset();
}

}  // namespace platform
