// The display going away (the X server or the Wayland compositor ended, or
// its connection broke): the toolkit logs that its connection broke and
// then ends the program at once. A watch runs the program's last step
// first, on the GUI thread, from inside the toolkit's own call.
#pragma once

#include <functional>

namespace platform {

class DisplayLossWatch {
public:
    explicit DisplayLossWatch(std::function<void()> lastStep);
    ~DisplayLossWatch();
    DisplayLossWatch(const DisplayLossWatch&) = delete;
    DisplayLossWatch& operator=(const DisplayLossWatch&) = delete;
};

}  // namespace platform
