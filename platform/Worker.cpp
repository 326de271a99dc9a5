/*
 * Runs tasks one at a time on a worker thread while the calling thread waits against a deadline.
 * run queues a Ticket in the Shared state, which the Worker and its thread co-own. It then waits
 * on Shared's condition variable in short slices, serving events but not user input, until the
 * ticket is Done or the deadline plus grace has passed. At the deadline the ticket's LiveSocket is
 * shut so a blocked task returns. InputHold counts nested waits on the window's thread, and the
 * last one to end lets held input through.
 */
#include "platform/Worker.h"

#include "platform/Busy.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <deque>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// How often the waiting thread repaints and looks at the clock.
constexpr std::chrono::milliseconds kWaitSlice{10};

// This count covers every Worker in the program, so it is atomic and tasksRunning can read it from
// any thread.
std::atomic<int> running{0};
int holds = 0;  // the window's thread only

bool onWindowThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

}  // namespace

// ---- LiveSocket --------------------------------------------------------

LiveSocket::~LiveSocket() {
    if (copy_ >= 0) ::close(copy_);
}

bool LiveSocket::attach(int fd, Clock::time_point deadline) {
    // The duplicate is taken before the lock. A negative fd or a failed fcntl leaves -1, and
    // attach then returns false. Close-on-exec keeps the copy out of child processes.
    const int copy = fd >= 0 ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
    std::lock_guard<std::mutex> lock(m_);
    if (copy_ >= 0) ::close(copy_);
    copy_ = copy;
    deadline_ = deadline;
    shut_ = false;
    // A deadline already past shuts the new socket at once, instead of leaving the task talking
    // until the waiting thread's next check.
    if (copy_ >= 0 && Clock::now() >= deadline_) {
        ::shutdown(copy_, SHUT_RDWR);
        shut_ = true;
    }
    return copy_ >= 0;
}

bool LiveSocket::holds(int fd) const {
    std::lock_guard<std::mutex> lock(m_);
    // Device and inode are compared rather than descriptor numbers, so a reused number that now
    // names another file does not count as ours.
    struct stat ours {}, theirs {};
    return copy_ >= 0 && fd >= 0 && ::fstat(copy_, &ours) == 0 && ::fstat(fd, &theirs) == 0 &&
           ours.st_dev == theirs.st_dev && ours.st_ino == theirs.st_ino;
}

void LiveSocket::detach() {
    std::lock_guard<std::mutex> lock(m_);
    if (copy_ >= 0) ::close(copy_);
    copy_ = -1;
}

void LiveSocket::shutIfDue(Clock::time_point now, bool force) {
    std::lock_guard<std::mutex> lock(m_);
    // shut_ keeps the socket from being shut twice; only attach resets it.
    if (copy_ < 0 || shut_ || !(force || now >= deadline_)) return;
    ::shutdown(copy_, SHUT_RDWR);
    shut_ = true;
}

// ---- InputHold ---------------------------------------------------------

InputHold::InputHold() {
    if (onWindowThread()) ++holds;
}

InputHold::~InputHold() {
    // Nested holds only decrement. The outermost hold on the window's thread is the one that
    // releases input.
    if (!onWindowThread() || --holds > 0) return;
    // The window system keeps the input it held until it is woken again;
    // wake it and let the input through now, while the wait's command is
    // still busy, so what it asks goes through the gate.
    if (QAbstractEventDispatcher* d = QCoreApplication::eventDispatcher()) d->wakeUp();
    QCoreApplication::processEvents();
}

// ---- Worker ------------------------------------------------------------

struct Worker::Ticket {
    enum class State { Queued, Running, Done, Abandoned };
    Task task;
    LiveSocket socket;
    State state = State::Queued;
};

struct Worker::Shared {
    std::mutex m;
    std::condition_variable cv;
    std::deque<std::shared_ptr<Ticket>> queue;
    bool stop = false;
    bool busy = false;
};

void Worker::loop(std::shared_ptr<Shared> s) {
    std::unique_lock<std::mutex> lock(s->m);
    for (;;) {
        s->cv.wait(lock, [&s] { return s->stop || !s->queue.empty(); });
        if (s->stop) return;
        std::shared_ptr<Ticket> t = std::move(s->queue.front());
        s->queue.pop_front();
        t->state = Ticket::State::Running;
        s->busy = true;
        ++running;
        // The lock is released while the task runs, so the waiting thread can read the ticket's
        // state and shut its socket meanwhile.
        Task task = std::move(t->task);
        lock.unlock();
        task(t->socket);
        task = nullptr;  // what it captured goes here, on this thread
        t->socket.detach();
        lock.lock();
        --running;
        s->busy = false;
        // An abandoned ticket stays Abandoned. The thread still notifies, so a destructor waiting
        // for busy to clear wakes up.
        if (t->state == Ticket::State::Running) t->state = Ticket::State::Done;
        s->cv.notify_all();
    }
}

void Worker::ensureThread() {
    if (thread_.joinable()) return;
    shared_ = std::make_shared<Shared>();
    thread_ = std::thread(&Worker::loop, shared_);
}

Worker::~Worker() {
    if (!thread_.joinable()) return;
    std::unique_lock<std::mutex> lock(shared_->m);
    shared_->stop = true;
    // Queued tickets are dropped. A running task gets kWorkerGrace to finish before the thread is
    // detached.
    shared_->queue.clear();
    shared_->cv.notify_all();
    const bool ended =
        shared_->cv.wait_for(lock, kWorkerGrace, [this] { return !shared_->busy; });
    lock.unlock();
    if (ended)
        thread_.join();
    else
        thread_.detach();  // stuck where nothing reaches it; it ends with the process
}

bool Worker::busy() const {
    if (!shared_) return false;
    std::lock_guard<std::mutex> lock(shared_->m);
    return shared_->busy;
}

int Worker::tasksRunning() { return running.load(); }

bool Worker::run(Clock::time_point end, Task task) {
    ensureThread();
    auto t = std::make_shared<Ticket>();
    t->task = std::move(task);
    {
        std::lock_guard<std::mutex> lock(shared_->m);
        shared_->queue.push_back(t);
    }
    shared_->cv.notify_all();

    const BusyScope busy;
    const InputHold hold;
    // Events are pumped only on the window's thread; on any other thread the wait just sleeps in
    // slices.
    const bool pump = onWindowThread();
    std::unique_lock<std::mutex> lock(shared_->m);
    for (;;) {
        if (t->state == Ticket::State::Done) return true;
        const Clock::time_point now = Clock::now();
        if (t->state == Ticket::State::Running) t->socket.shutIfDue(now, false);
        // Example: with end at t and kWorkerGrace at 250 ms, the socket is shut from t on, and the
        // ticket is given up at t+250 ms.
        if (now >= end + kWorkerGrace) {
            if (t->state == Ticket::State::Queued) {
                auto& q = shared_->queue;
                for (auto it = q.begin(); it != q.end(); ++it)
                    if (*it == t) {
                        q.erase(it);
                        break;
                    }
            } else {
                t->socket.shutIfDue(now, true);
            }
            t->state = Ticket::State::Abandoned;
            return false;
        }
        if (pump) {
            lock.unlock();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            lock.lock();
        }
        shared_->cv.wait_for(lock, kWaitSlice, [&t] { return t->state == Ticket::State::Done; });
    }
}

}  // namespace platform
