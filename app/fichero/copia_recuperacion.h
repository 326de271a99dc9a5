// The recovery copies: the case a run of the program had to leave unsaved
// (ended by a signal, by a lost display or by the session manager), kept
// for a later start. A running program owns at most one copy, a folder
// "copia-XXXXXX" in $XDG_STATE_HOME/kestram/ (by default
// ~/.local/state/kestram/), which it holds locked while it runs:
//   copia.krf or copia.krc  the case, a data file like any other;
//   copia.nombre            the file the case knew: what that file was
//                           (device, inode, size, modification time) on
//                           its first line, its name after it.
// Each file is replaced in one step; the name file is written first and
// the data file last, and removed in the opposite order, so that a folder
// holding both is a whole copy. No other run offers or removes a copy whose
// program still runs; a copy whose program has ended is offered by the
// next start. A data file that is no longer the one written here (the
// user saved over it) is never removed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/fichero/fichero.h"
#include "app/fichero/fichero_disk.h"

namespace fichero {

// The folder of the copies; empty when neither XDG_STATE_HOME nor HOME is
// an absolute path.
std::string Carpeta_Copias();

// What a copy holds.
struct Caso_Copia {
    bool confina = false;
    std::string datos;         // the data file's text
    Fichero_Conocido fichero;  // the case's own file (empty: none), as it was
};

// The case data (General::Caso) of a window of the given kind (as for
// Escribir_Caso) as a copy; nothing when there is nothing to recover: the
// case has no file name and holds what a new case of its kind holds, or its
// values cannot be written.
std::optional<Caso_Copia> Tomar_Caso(bool confina, int16_t kind);

// Writes this run's copy, making its folder (private to the user where
// new) and locking it at the first write. From any thread. A copy that
// cannot be written is also said on the standard error, with the folder and
// the reason.
Outcome Escribir_Copia(const Caso_Copia& caso);

// This run's copy goes, if it has one.
void Quitar_Copia();

// This run's copy's data file, or empty when it has none.
std::string Copia_Propia();

// While it lives, the case it took is what Escribir_Reserva writes: the
// case being saved, for an end that cannot wait for the write to finish.
class Reserva {
public:
    Reserva(bool confina, int16_t kind);
    ~Reserva();
    Reserva(const Reserva&) = delete;
    Reserva& operator=(const Reserva&) = delete;
};

// Writes the case of the Reserva in force, if any, as this run's copy.
// From any thread; gives up rather than wait long for a copy being written
// on another thread.
void Escribir_Reserva();

// A copy a run that has ended left, held (locked) by this run while the
// object lives; once it goes, the copy is offered again at a later start.
class Copia_Dejada {
public:
    Copia_Dejada(Copia_Dejada&& otra) noexcept;
    Copia_Dejada& operator=(Copia_Dejada&& otra) noexcept;
    ~Copia_Dejada();

    const std::string& Datos() const { return datos_; }  // the data file
    const Fichero_Conocido& Fichero() const { return fichero_; }

    void Borrar();   // removed ("No" at the offer)
    void Apartar();  // unreadable: kept aside as "<data file>.ilegible", offered no more
    void Adoptar();  // this run's copy from now on (its case is open here)

private:
    friend std::vector<Copia_Dejada> Copias_Dejadas();
    Copia_Dejada() = default;
    void Soltar();

    int cerrojo_ = -1;
    std::string carpeta_, datos_;
    Fichero_Conocido fichero_;
};

// The copies of ended runs, the newest first.
std::vector<Copia_Dejada> Copias_Dejadas();

}  // namespace fichero
