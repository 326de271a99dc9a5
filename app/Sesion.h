// The program's run on the desktop, from its start to its end, and what
// becomes of a case the user has not saved:
//  - at the start, the cases that ended runs could not save are offered;
//  - this run's recovery copy (app/fichero/copia_recuperacion.h) is written
//    when the program must end, or the desktop's session be saved, with an
//    unsaved case: an end signal, the display going away, a request of the
//    session manager (platform/SessionManager.h) that allows no question;
//  - the copy goes once its case has been saved or discarded, whatever
//    command did it (Copia_Al_Dia, the one place that decides it);
//  - the session manager's save request asks the frame's one question,
//    "may the case go?", through the frame's command gate, as the close of
//    the frame and the exit command do.
#pragma once

#include <memory>

class MDI_PRINCIPAL;

namespace Sesion {

// The copies of ended runs, once the frame shows (the splash closed
// first), one question each: "Sí" opens the case in its design window, not
// saved, with its own file as the ended run knew it; "No" removes that
// copy. An unreadable copy is reported and kept aside, offered no more.
void Ofrecer_Copias(MDI_PRINCIPAL& principal);

// For the run: the end signals, the lost display and the session manager.
class Vigilancia {
public:
    explicit Vigilancia(MDI_PRINCIPAL& principal);
    ~Vigilancia();
    Vigilancia(const Vigilancia&) = delete;
    Vigilancia& operator=(const Vigilancia&) = delete;

private:
    struct Estado;
    std::unique_ptr<Estado> estado_;
};

}  // namespace Sesion
