// The desktop's session manager (XSMP over ICE, the protocol of X and
// Wayland desktops alike): the program's own client of it. The manager
// asks the program to save (at a logout, or a checkpoint that goes on with
// the session), lets it ask its user first when it allows that, and tells
// it to end once a logout goes on. What the program does about each
// request is the application's; this client only carries the messages.
//
// The toolkit's own client is kept out (it cannot tell a checkpoint from a
// logout, and lets the library end the program when the manager goes
// away): the manager's address is taken out of the environment before the
// toolkit starts, and put back once this client has it, so that programs
// started from here still join the session. When the manager goes away the
// program goes on without a session.
//
// Every message reaches the application from the event loop, never from
// inside the library's own reading, and may come inside a nested loop (a
// message or a dialog on show): the application decides when to act.
#pragma once

#include <QObject>

#include <functional>
#include <optional>
#include <string>

class QSocketNotifier;

namespace platform {

struct SaveRequest {
    bool shutdown = false;   // a logout: the manager ends the program afterwards, unless cancelled
    bool mayAsk = false;     // the user may be asked (after askUser())
    bool cancelled = false;  // a logout cancelled before the request was answered
};

class SessionManager : public QObject {
public:
    struct Events {
        std::function<void()> save;               // a request came: request() tells it
        std::function<void()> mayAskNow;          // after askUser(): ask now
        std::function<void()> end;                // the logout goes on: end the program
        std::function<void()> shutdownCancelled;  // the logout will not happen
    };

    // Before the toolkit's application object exists.
    static void keepToolkitOut();

    // Connects to the manager whose address keepToolkitOut() took, if any,
    // and puts the address back in the environment.
    explicit SessionManager(Events events);
    ~SessionManager() override;
    SessionManager(const SessionManager&) = delete;
    SessionManager& operator=(const SessionManager&) = delete;

    // The request the manager waits an answer to, if any. The manager waits
    // for one answer at a time: a request that comes before the last one
    // was answered takes its place (save() is told again), and the one
    // answer goes to it.
    std::optional<SaveRequest> request() const;
    // For that request: asks the manager's leave to ask the user
    // (mayAskNow follows, once the other programs have asked theirs).
    void askUser();
    // The user has been asked; cancelShutdown: the logout must not go on.
    void userAsked(bool cancelShutdown);
    // The request answered: saved (or nothing to save), or not.
    void saveDone(bool saved);

private:
    void connectTo(const std::string& address);
    void drop();
    void readMessages();
    void later(const std::function<void()>& event);

    friend struct SessionGlue;  // the library's callbacks

    Events events_;
    void* smc_ = nullptr;  // SmcConn
    QSocketNotifier* notifier_ = nullptr;
    std::optional<SaveRequest> request_;  // the request the manager waits an answer to
};

}  // namespace platform
