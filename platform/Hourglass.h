// The hourglass over the whole application while it lives; restored on
// every path out of the scope. release() restores it early (before a
// message box).
#pragma once

namespace platform {

class Hourglass {
public:
    Hourglass();
    ~Hourglass() { release(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
    void release();

private:
    bool active_ = false;
};

}  // namespace platform
