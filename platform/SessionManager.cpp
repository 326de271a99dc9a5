#include "platform/SessionManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QMetaObject>
#include <QSocketNotifier>

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <vector>
#include <pthread.h>
#include <unistd.h>

namespace platform {

namespace {

std::optional<std::string> takenAddress;  // SESSION_MANAGER as the program found it

void say(const std::string& text) {
    const std::string line = "kestram: " + text + "\n";
    [[maybe_unused]] const ssize_t n = ::write(2, line.data(), line.size());
}

// Writing to a manager that has gone raises SIGPIPE, whose default action
// ends the program: held back on this thread for a call into the library,
// and dropped when that call raised it.
class NoBrokenPipe {
public:
    NoBrokenPipe() {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        ::pthread_sigmask(SIG_BLOCK, &pipe, &old_);
        sigset_t pending;
        sigpending(&pending);
        pendingBefore_ = sigismember(&pending, SIGPIPE) == 1;
    }
    ~NoBrokenPipe() {
        sigset_t pending;
        sigpending(&pending);
        if (!pendingBefore_ && sigismember(&pending, SIGPIPE) == 1) {
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            const timespec now{};
            ::sigtimedwait(&pipe, nullptr, &now);
        }
        ::pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    NoBrokenPipe(const NoBrokenPipe&) = delete;
    NoBrokenPipe& operator=(const NoBrokenPipe&) = delete;

private:
    sigset_t old_;
    bool pendingBefore_ = false;
};

// The libraries' default handlers end the program. A connection that fails
// is dropped where its reading fails.
void onIoError(IceConn) {}
void onIceError(IceConn, Bool, int, unsigned long, int, int, IcePointer) {}
void onSmcError(SmcConn, Bool, int, unsigned long, int, int, SmPointer) {}

SmcConn conn(void* smc) { return static_cast<SmcConn>(smc); }

// A property of one or more text values.
struct Property {
    Property(const char* name, const char* type, std::vector<std::string> values)
        : texts(std::move(values)) {
        prop.name = const_cast<char*>(name);
        prop.type = const_cast<char*>(type);
        for (std::string& t : texts)
            vals.push_back({static_cast<int>(t.size()), t.data()});
        prop.num_vals = static_cast<int>(vals.size());
        prop.vals = vals.data();
    }
    std::vector<std::string> texts;
    std::vector<SmPropValue> vals;
    SmProp prop{};
};

}  // namespace

// The library's callbacks: each message is handed on from the event loop.
struct SessionGlue {
    static SessionManager& self(SmPointer data) { return *static_cast<SessionManager*>(data); }

    static void save(SmcConn, SmPointer data, int type, Bool shutdown, int style, Bool) {
        SessionManager& s = self(data);
        // Only a local save (the program's own state to restart it) asks
        // nothing of the application: the program keeps no such state.
        const bool asksNothing = type == SmSaveLocal && !shutdown;
        if (asksNothing && !s.request_) {
            const NoBrokenPipe guard;
            SmcSaveYourselfDone(conn(s.smc_), True);
            return;
        }
        // The manager waits for one answer at a time: a request that comes
        // before the last was answered takes its place.
        if (!asksNothing) s.request_ = SaveRequest{shutdown != False, style == SmInteractStyleAny, false};
        s.later(s.events_.save);
    }
    static void die(SmcConn, SmPointer data) { self(data).later(self(data).events_.end); }
    static void saveComplete(SmcConn, SmPointer) {}
    static void shutdownCancelled(SmcConn, SmPointer data) {
        std::optional<SaveRequest>& r = self(data).request_;
        if (r) r->cancelled = r->cancelled || r->shutdown;
        self(data).later(self(data).events_.shutdownCancelled);
    }
    static void interact(SmcConn, SmPointer data) { self(data).later(self(data).events_.mayAskNow); }
};

void SessionManager::keepToolkitOut() {
    const char* address = std::getenv("SESSION_MANAGER");
    if (!address) return;
    takenAddress = address;
    ::unsetenv("SESSION_MANAGER");
}

SessionManager::SessionManager(Events events) : events_(std::move(events)) {
    if (!takenAddress) return;
    const std::string address = *takenAddress;
    takenAddress.reset();
    ::setenv("SESSION_MANAGER", address.c_str(), 1);
    connectTo(address);
}

SessionManager::~SessionManager() { drop(); }

void SessionManager::connectTo(const std::string& address) {
    IceSetIOErrorHandler(&onIoError);
    IceSetErrorHandler(&onIceError);
    SmcSetErrorHandler(&onSmcError);
    SmcCallbacks cb{};
    cb.save_yourself = {&SessionGlue::save, this};
    cb.die = {&SessionGlue::die, this};
    cb.save_complete = {&SessionGlue::saveComplete, this};
    cb.shutdown_cancelled = {&SessionGlue::shutdownCancelled, this};
    char error[256] = {};
    char* id = nullptr;
    std::string ids = address;
    const NoBrokenPipe guard;
    SmcConn smc = SmcOpenConnection(ids.data(), this, SmProtoMajor, SmProtoMinor,
                                    SmcSaveYourselfProcMask | SmcDieProcMask |
                                        SmcSaveCompleteProcMask | SmcShutdownCancelledProcMask,
                                    &cb, nullptr, &id, sizeof error, error);
    if (!smc) {
        say(std::string("no se puede conectar con el gestor de sesiones: ") + error);
        return;
    }
    std::free(id);
    smc_ = smc;
    // What the manager needs to start the program again at the next login.
    const std::string program = QCoreApplication::applicationFilePath().toStdString();
    const char* user = std::getenv("USER");
    Property props[] = {
        {SmProgram, SmARRAY8, {program}},
        {SmRestartCommand, SmLISTofARRAY8, {program}},
        {SmCloneCommand, SmLISTofARRAY8, {program}},
        {SmUserID, SmARRAY8, {user ? user : std::to_string(::getuid())}},
        {SmCurrentDirectory, SmARRAY8, {QDir::currentPath().toStdString()}},
        {SmProcessID, SmARRAY8, {std::to_string(::getpid())}},
        {SmRestartStyleHint, SmCARD8, {std::string(1, static_cast<char>(SmRestartIfRunning))}},
    };
    std::vector<SmProp*> list;
    for (Property& p : props) list.push_back(&p.prop);
    SmcSetProperties(smc, static_cast<int>(list.size()), list.data());
    notifier_ = new QSocketNotifier(IceConnectionNumber(SmcGetIceConnection(smc)),
                                    QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SessionManager::readMessages);
}

void SessionManager::readMessages() {
    if (!smc_) return;
    IceProcessMessagesStatus status;
    {
        const NoBrokenPipe guard;
        status = IceProcessMessages(SmcGetIceConnection(conn(smc_)), nullptr, nullptr);
    }
    if (status == IceProcessMessagesSuccess) return;
    say("se ha perdido la conexión con el gestor de sesiones; el programa sigue sin sesión.");
    drop();
    request_.reset();
}

void SessionManager::drop() {
    delete notifier_;
    notifier_ = nullptr;
    if (!smc_) return;
    const NoBrokenPipe guard;
    SmcCloseConnection(conn(smc_), 0, nullptr);
    smc_ = nullptr;
}

// Once the library's call has returned: the application may run a nested
// loop, or end the program, from the event.
void SessionManager::later(const std::function<void()>& event) {
    if (!event) return;
    QMetaObject::invokeMethod(this, [event] { event(); }, Qt::QueuedConnection);
}

std::optional<SaveRequest> SessionManager::request() const { return request_; }

void SessionManager::askUser() {
    if (!smc_ || !request_) return;
    const NoBrokenPipe guard;
    SmcInteractRequest(conn(smc_), SmDialogNormal, &SessionGlue::interact, this);
}

void SessionManager::userAsked(bool cancelShutdown) {
    if (!smc_ || !request_) return;
    const NoBrokenPipe guard;
    SmcInteractDone(conn(smc_), cancelShutdown ? True : False);
}

void SessionManager::saveDone(bool saved) {
    if (!request_) return;
    request_.reset();
    if (!smc_) return;
    const NoBrokenPipe guard;
    SmcSaveYourselfDone(conn(smc_), saved ? True : False);
}

}  // namespace platform
