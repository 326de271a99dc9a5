// The worker that talks to the printing system for the program, and the
// wait for it on the window's thread.
//
// A Worker owns one thread and runs one task at a time on it, in the order
// asked. Its owner (the printing service) knows at every moment whether a
// task is running. A task never uses anything it does not co-own, so one
// that is left behind (stuck in a name lookup, which nothing can interrupt)
// touches no freed memory, and the next task waits for it: however often
// the user asks, at most one such task is running.
//
// The wait (run) has a deadline on the clock. Meanwhile, the input policy:
//  - the window repaints, and timers and sockets are served;
//  - user input (keys, mouse, the window manager's close) is held back by
//    the window system, in its order, and let through once the outermost
//    wait ends (a command's whole wait, see platform/PrintWait.h): what it
//    asks then runs through the command gate (platform/CommandGate.h), after
//    the command, with its usual questions; nothing is dropped;
//  - the program counts as busy (platform/Busy.h): no frame command runs.
// At the deadline the socket the task is talking on is shut (LiveSocket),
// so an answer that trickles in or never comes does not stretch the wait;
// a task still running a moment later is left to end alone.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

using Clock = std::chrono::steady_clock;

// How long the wait gives a task whose socket it has shut to come back with
// its answer; past that the task is left to end alone.
inline constexpr std::chrono::milliseconds kWorkerGrace{250};

// The socket a task is talking on, as the waiting thread may shut it. The
// task attaches its connection's socket, and attaches again whenever the
// library moves the connection to a new one (a reconnection): a duplicate
// descriptor is kept, so what is shut is always that socket, never a
// number the library has closed and the program may have reused.
class LiveSocket {
public:
    LiveSocket() = default;
    ~LiveSocket();
    LiveSocket(const LiveSocket&) = delete;
    LiveSocket& operator=(const LiveSocket&) = delete;

    // From the task: the socket fd now serves the connection, shut at the
    // deadline (at once when it has passed). False when it cannot be kept.
    bool attach(int fd, Clock::time_point deadline);
    // From the task: fd is still the socket attached (the library has not
    // moved the connection); attach() again when not.
    bool holds(int fd) const;
    void detach();
    // From the waiting thread: shuts the socket if its deadline has passed,
    // or now when `force`.
    void shutIfDue(Clock::time_point now, bool force);

private:
    mutable std::mutex m_;
    int copy_ = -1;  // our duplicate of the connection's socket
    Clock::time_point deadline_{};
    bool shut_ = false;
};

// Held user input while any lives; the last one to go lets it through
// (see the input policy above).
class InputHold {
public:
    InputHold();
    ~InputHold();
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;
};

class Worker {
public:
    using Task = std::function<void(LiveSocket&)>;

    Worker() = default;
    // Joins the thread; one still stuck in its task is left to end with the
    // process (it uses only what it co-owns).
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Runs `task` on the worker's thread once the tasks before it have
    // ended, and waits for it until `end` (plus the grace), under the input
    // policy above. True when it ran to its end in time; false when it did
    // not (it then never starts, or is left to end alone).
    bool run(Clock::time_point end, Task task);

    // A task is running (perhaps one left behind).
    bool busy() const;

    // Worker threads of the whole program that are running a task.
    static int tasksRunning();

private:
    struct Ticket;
    struct Shared;
    void ensureThread();
    static void loop(std::shared_ptr<Shared> shared);

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

}  // namespace platform
