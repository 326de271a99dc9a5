/*
 * Runs a step when Qt logs that the display connection broke: a message handler checks each text,
 * then passes it on to the handler it replaced, which the destructor restores.
 */
#include "platform/DisplayLoss.h"

#include <QString>
#include <QtGlobal>

namespace platform {

namespace {

std::function<void()>* step = nullptr;
QtMessageHandler previous = nullptr;

// The X11 and the Wayland platforms both say "The ... connection broke",
// then exit.
void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Blocks reentry, so messages logged by the step itself don't run it again.
    static bool inside = false;
    if (!inside && step && *step && text.contains(QLatin1String("connection broke"))) {
        inside = true;
        (*step)();
        inside = false;
    }
    if (previous) previous(type, context, text);
}

}  // namespace

DisplayLossWatch::DisplayLossWatch(std::function<void()> lastStep) {
    step = new std::function<void()>(std::move(lastStep));
    previous = qInstallMessageHandler(onMessage);
}

DisplayLossWatch::~DisplayLossWatch() {
    qInstallMessageHandler(previous);
    delete step;
    step = nullptr;
}

}  // namespace platform
