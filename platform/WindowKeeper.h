// Keeps a top-level window at a fixed outer size (the window manager's frame
// included) and at its place against the window manager: the frame's
// margins as the window manager draws them, or as it last drew them while it
// has taken them away; the maximised and full-screen states undone, also
// when only the window manager holds them (its _NET_WM_STATE, where X11
// offers it); moves the user did not choose undone, and where full screen
// or maximised put the window never taken for its place; a bounded number
// of attempts in a few bursts, after which the size a tiling manager
// imposes is taken, and a place that cannot be its own is asked to be left
// again in the next burst; a minimised window left alone.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QList>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QTimer>

#include <optional>

class QWidget;

namespace platform {

class WindowKeeper : public QObject, public QAbstractNativeEventFilter {
public:
    // A window manager that keeps refusing the size or the place (a tiling
    // one) would have the window ask for ever: it gets this many attempts
    // in a burst, then the window takes what it is held at, unless that
    // cannot be its place (where full screen or maximised put it, or
    // without its frame).
    static constexpr int kMaxAttempts = 20;
    // A burst lasts this long from its first attempt: a later request from
    // outside (a full-screen key pressed again) is undone again.
    static constexpr int kBurstMs = 2000;

    // `outerTwips`: the outer size the window keeps; `minimumClient`: the
    // client size it never goes below, whatever the frame takes. Watches
    // `window`, which must outlive the keeper.
    WindowKeeper(QWidget& window, QSize outerTwips, QSize minimumClient);
    ~WindowKeeper() override;
    WindowKeeper(const WindowKeeper&) = delete;
    WindowKeeper& operator=(const WindowKeeper&) = delete;

    // The client size that gives the outer size with the window manager's
    // frame, never less than the minimum.
    QSize clientSize() const;
    // Out of the maximised and full-screen states and at the size it keeps
    // (the client size, or the size a tiling manager imposes).
    void keepSize();
    // Centred on its screen now, and again at each frame the window manager
    // draws around it until it stands centred in its frame: a window manager
    // tells its frame only once it has framed the window, and may draw it in
    // steps.
    void centre();

    // The size a window manager held the window at after its attempts, or
    // an invalid size.
    QSize imposedSize() const { return imposed_; }
    // Every attempt made to come back to size and place, since the start.
    int attempts() const { return attempts_; }

    bool eventFilter(QObject* watched, QEvent* e) override;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    std::optional<QMargins> drawnFrame() const;
    QMargins margins() const;
    bool frameless() const;
    bool placeIsItsOwn() const;
    QPoint clientPlace() const;
    void noteHeldPlaces();
    void takePlace();
    bool followFrame();
    QSize target() const;
    void centreNow();
    void goToPlace();
    void moved(bool spontaneous);
    void askReturn();
    void comeBack();
    bool managerHoldsState() const;
    void askManagerForNormalState() const;

    QWidget& window_;
    const QSize outerTwips_;
    const QSize minimum_;
    mutable QMargins margins_;  // the window manager's frame, when last known
    QPoint place_;              // the outer top-left corner it keeps
    QSize imposed_;             // the size a window manager keeps against its own
    QList<QPoint> heldAt_;      // client places of full screen and maximised, once seen
    bool centring_ = false;     // centred again at each new frame, until it stands centred
    QMargins centredWith_;      // the frame the centring last went by
    bool pending_ = false;      // a return to size and place is queued
    bool returning_ = false;    // coming back, not there yet: moves are not the user's
    int inBurst_ = 0;           // attempts in the burst under way
    int attempts_ = 0;
    QElapsedTimer burst_;  // since the burst's first attempt
    bool heldInBurst_ = false;     // the burst under way undoes full screen or maximised
    QElapsedTimer backFromState_;  // since the window came back from either
    int lateBursts_ = 0;           // bursts in a row after one that left it off
    QTimer again_;                 // the look at a burst once its time is over
};

}  // namespace platform
