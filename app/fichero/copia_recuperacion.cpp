#include "app/fichero/copia_recuperacion.h"

#include "engine/Caracteristicas.h"
#include "engine/General.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace fichero {

namespace {

constexpr char kPrefijo[] = "copia-";  // the folder of a copy: "copia-XXXXXX"
constexpr const char* kDatos[] = {"copia.krf", "copia.krc"};
constexpr char kNombre[] = "copia.nombre";
constexpr char kTemporal[] = ".krtmp";  // a replacement a writer left half done

// This run's copy.
struct Propia {
    std::string carpeta;  // empty: none
    int cerrojo = -1;     // the folder, open and locked
    bool confina = false;
    std::optional<FileIdentity> datos;  // the data file as written or found here
};

// Guards this run's copy and the reserve, written from the GUI thread and
// from the signals' thread.
std::timed_mutex guarda;
Propia propia;
std::optional<Caso_Copia> reserva;

std::string En(const std::string& carpeta, const char* nombre) { return carpeta + "/" + nombre; }

// The folder and the ones above it, private to the user where new.
int Crear_Carpeta(const std::string& carpeta) {
    for (std::size_t barra = carpeta.find('/', 1);; barra = carpeta.find('/', barra + 1)) {
        const std::string parte = carpeta.substr(0, barra);
        if (::mkdir(parte.c_str(), 0700) != 0 && errno != EEXIST) return errno;
        if (barra == std::string::npos) return 0;
    }
}

bool Es_Fichero(const std::string& ruta) {
    struct stat st {};
    return ::lstat(ruta.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Said where the session's journal gets it, in one write.
void Decir_Fallo(const std::string& carpeta, const std::string& motivo) {
    const std::string linea =
        "kestram: no se ha podido escribir la copia de recuperación" +
        (carpeta.empty() ? std::string() : " en «" + carpeta + "»") + ": " + motivo + "\n";
    [[maybe_unused]] const ssize_t n = ::write(2, linea.data(), linea.size());
}

Failure Fallo_Sistema(int error) {
    Failure f = failureFromErrno(error, true);
    f.description += std::string(" (") + std::strerror(error) + ")";
    return f;
}

// The locked folder of a new copy. A folder whose lock another run took
// before this one (looking for copies it found it empty) is made again.
int Crear_Propia(const std::string& base, Propia& p) {
    if (int e = Crear_Carpeta(base)) return e;
    for (int intento = 0; intento < 10; ++intento) {
        std::string carpeta = base + "/" + kPrefijo + "XXXXXX";
        if (!::mkdtemp(carpeta.data())) return errno;
        const int fd = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return errno;
        struct stat abierta {}, ahora {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &abierta) == 0 &&
            ::stat(carpeta.c_str(), &ahora) == 0 && abierta.st_ino == ahora.st_ino &&
            abierta.st_dev == ahora.st_dev) {
            p = {std::move(carpeta), fd, false, std::nullopt};
            return 0;
        }
        ::close(fd);
    }
    return EAGAIN;
}

std::string Texto_Identidad(const std::optional<FileIdentity>& i) {
    if (!i) return "-";
    return std::to_string(i->device) + " " + std::to_string(i->inode) + " " +
           std::to_string(i->size) + " " + std::to_string(i->seconds) + " " +
           std::to_string(i->nanoseconds);
}

std::optional<FileIdentity> Leer_Identidad(const std::string& linea) {
    FileIdentity i;
    char resto = 0;
    if (std::sscanf(linea.c_str(), "%llu %llu %lld %lld %lld %c", &i.device, &i.inode, &i.size,
                    &i.seconds, &i.nanoseconds, &resto) != 5)
        return std::nullopt;
    return i;
}

// Removes what a copy's folder holds of the copy, then the folder when that
// leaves it empty. The data file only when it is still the one written
// (known) or when it is not known at all (a copy found whole).
void Vaciar(const std::string& carpeta, bool confina, const std::optional<FileIdentity>& datos,
            bool comprobar) {
    const std::string ruta = En(carpeta, kDatos[confina ? 1 : 0]);
    if (!comprobar || (datos && fileSystem().identity(ruta) == datos)) ::unlink(ruta.c_str());
    ::unlink(En(carpeta, kNombre).c_str());
    if (DIR* d = ::opendir(carpeta.c_str())) {
        for (int i = 0; i < 1000; ++i) {  // bounded, whatever the folder holds
            const dirent* e = ::readdir(d);
            if (!e) break;
            if (std::strncmp(e->d_name, kTemporal, sizeof kTemporal - 1) == 0)
                ::unlinkat(::dirfd(d), e->d_name, 0);
        }
        ::closedir(d);
    }
    ::rmdir(carpeta.c_str());
}

void Quitar(Propia& p) {
    if (p.carpeta.empty()) return;
    Vaciar(p.carpeta, p.confina, p.datos, true);
    ::close(p.cerrojo);
    p = {};
}

Outcome Escribir_En(const std::string& ruta, const std::string& texto) {
    Outcome fallo;
    std::unique_ptr<OutputFile> out = fileSystem().create(ruta, fallo);
    if (!out) return fallo ? fallo : Fallo_Sistema(EIO);
    if (Outcome f = out->write(texto)) return f;
    return out->commit();
}

// Under the guard.
Outcome Escribir(const Caso_Copia& caso) {
    const std::string base = Carpeta_Copias();
    if (base.empty()) {
        Decir_Fallo({}, "ni XDG_STATE_HOME ni HOME dan una carpeta.");
        return failureFromErrno(ENOENT, true);
    }
    // A folder removed under the running program is made anew.
    struct stat st {};
    if (!propia.carpeta.empty() && ::stat(propia.carpeta.c_str(), &st) != 0) {
        ::close(propia.cerrojo);
        propia = {};
    }
    if (propia.carpeta.empty()) {
        if (int e = Crear_Propia(base, propia)) {
            const Failure f = Fallo_Sistema(e);
            Decir_Fallo(base, Texto_Fallo(f));
            return f;
        }
    }
    const std::string datos = En(propia.carpeta, kDatos[caso.confina ? 1 : 0]);
    Outcome fallo = Escribir_En(En(propia.carpeta, kNombre),
                                Texto_Identidad(caso.fichero.identidad) + "\n" + caso.fichero.ruta);
    if (!fallo) fallo = Escribir_En(datos, caso.datos);
    if (fallo) {
        Decir_Fallo(propia.carpeta, Texto_Fallo(*fallo));
        return fallo;
    }
    // A copy of the other kind written before is this one's no more.
    const std::string otra = En(propia.carpeta, kDatos[caso.confina ? 0 : 1]);
    if (propia.confina != caso.confina && propia.datos && fileSystem().identity(otra) == propia.datos)
        ::unlink(otra.c_str());
    propia.confina = caso.confina;
    propia.datos = fileSystem().identity(datos);
    return std::nullopt;
}

// A copy that an earlier version of the program left in the folder itself
// ("copia.krf" or "copia.krc" beside "copia.nombre", which held the case's
// file name alone) is moved into a folder of its own, held locked
// meanwhile, so that it is offered as the copy of an ended run. A data file
// with no name file beside it is the user's, and stays.
void Recoger_Antigua(const std::string& base) {
    const std::string nombre = En(base, kNombre);
    if (!Es_Fichero(nombre)) return;
    const char* datos = nullptr;
    for (const char* d : kDatos)
        if (!datos && Es_Fichero(En(base, d))) datos = d;
    if (!datos) return;
    std::string ruta;
    if (fileSystem().read(nombre, ruta) || ruta.find('\0') != std::string::npos) ruta.clear();
    Propia p;
    if (Crear_Propia(base, p)) return;
    if (!Escribir_En(En(p.carpeta, kNombre), Texto_Identidad(std::nullopt) + "\n" + ruta) &&
        ::rename(En(base, datos).c_str(), En(p.carpeta, datos).c_str()) == 0)
        ::unlink(nombre.c_str());
    else
        Vaciar(p.carpeta, false, std::nullopt, true);  // another start took it first
    ::close(p.cerrojo);
}

}  // namespace

std::string Carpeta_Copias() {
    const char* estado = std::getenv("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is ignored, as the desktop rules say.
    if (estado && estado[0] == '/') return std::string(estado) + "/kestram";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/state/kestram";
    return {};
}

std::optional<Caso_Copia> Tomar_Caso(bool confina, int16_t kind) {
    const auto& c = General::Caso;
    Caso_Copia caso;
    caso.confina = confina;
    if (Texto_Caso(confina, kind, caso.datos)) return std::nullopt;
    if (c.Sin_Nombre || c.Nombre_Fichero.empty()) {
        // What a new case of the kind would hold is nothing to recover.
        const General::Datos antes = General::Caso;
        if (confina)
            Caracteristicas::Poner_Defectos_Confina();
        else
            Caracteristicas::Poner_Defectos_Flexion();
        std::string nuevo;
        const bool igual = !Texto_Caso(confina, kind, nuevo) && nuevo == caso.datos;
        General::Caso = antes;
        if (igual) return std::nullopt;
    } else {
        const Fichero_Conocido conocido = Conocido();
        caso.fichero.ruta = c.Nombre_Fichero;
        if (conocido.ruta == c.Nombre_Fichero) caso.fichero.identidad = conocido.identidad;
    }
    return caso;
}

Outcome Escribir_Copia(const Caso_Copia& caso) {
    const std::lock_guard<std::timed_mutex> cierre(guarda);
    return Escribir(caso);
}

void Quitar_Copia() {
    const std::lock_guard<std::timed_mutex> cierre(guarda);
    Quitar(propia);
}

std::string Copia_Propia() {
    const std::lock_guard<std::timed_mutex> cierre(guarda);
    return propia.carpeta.empty() ? std::string() : En(propia.carpeta, kDatos[propia.confina ? 1 : 0]);
}

Reserva::Reserva(bool confina, int16_t kind) {
    const auto& c = General::Caso;
    std::optional<Caso_Copia> caso;
    if (!(c.Guardado && !c.Modificado)) caso = Tomar_Caso(confina, kind);
    const std::lock_guard<std::timed_mutex> cierre(guarda);
    reserva = std::move(caso);
}

Reserva::~Reserva() {
    const std::lock_guard<std::timed_mutex> cierre(guarda);
    reserva.reset();
}

void Escribir_Reserva() {
    std::unique_lock<std::timed_mutex> cierre(guarda, std::defer_lock);
    if (!cierre.try_lock_for(std::chrono::milliseconds(300)) || !reserva) return;
    Escribir(*reserva);
}

// ---- copies of ended runs ----------------------------------------------------

Copia_Dejada::Copia_Dejada(Copia_Dejada&& otra) noexcept { *this = std::move(otra); }

Copia_Dejada& Copia_Dejada::operator=(Copia_Dejada&& otra) noexcept {
    if (this != &otra) {
        Soltar();
        cerrojo_ = std::exchange(otra.cerrojo_, -1);
        carpeta_ = std::move(otra.carpeta_);
        datos_ = std::move(otra.datos_);
        fichero_ = std::move(otra.fichero_);
    }
    return *this;
}

Copia_Dejada::~Copia_Dejada() { Soltar(); }

void Copia_Dejada::Soltar() {
    if (cerrojo_ >= 0) ::close(cerrojo_);
    cerrojo_ = -1;
}

void Copia_Dejada::Borrar() {
    if (cerrojo_ < 0) return;
    Vaciar(carpeta_, datos_.ends_with(".krc"), std::nullopt, false);
    Soltar();
}

void Copia_Dejada::Apartar() {
    if (cerrojo_ < 0) return;
    std::rename(datos_.c_str(), (datos_ + ".ilegible").c_str());
    ::unlink(En(carpeta_, kNombre).c_str());
    Soltar();
}

void Copia_Dejada::Adoptar() {
    if (cerrojo_ < 0) return;
    const std::lock_guard<std::timed_mutex> cierre(guarda);
    Quitar(propia);
    propia = {carpeta_, cerrojo_, datos_.ends_with(".krc"), fileSystem().identity(datos_)};
    cerrojo_ = -1;
}

std::vector<Copia_Dejada> Copias_Dejadas() {
    std::vector<Copia_Dejada> copias;
    const std::string base = Carpeta_Copias();
    if (base.empty()) return copias;
    Recoger_Antigua(base);
    DIR* d = ::opendir(base.c_str());
    if (!d) return copias;
    std::vector<std::pair<long long, Copia_Dejada>> halladas;
    for (int i = 0; i < 10000; ++i) {  // bounded, whatever the folder holds
        const dirent* e = ::readdir(d);
        if (!e) break;
        const std::string nombre = e->d_name;
        if (nombre.size() != sizeof kPrefijo - 1 + 6 || !nombre.starts_with(kPrefijo)) continue;
        const std::string carpeta = base + "/" + nombre;
        const int fd = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        // Locked: its program still runs (this one's own included).
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        Copia_Dejada copia;
        copia.cerrojo_ = fd;
        copia.carpeta_ = carpeta;
        const bool conNombre = Es_Fichero(En(carpeta, kNombre));
        for (const char* datos : kDatos)
            if (Es_Fichero(En(carpeta, datos))) copia.datos_ = En(carpeta, datos);
        if (copia.datos_.empty()) {
            // Left half written or half removed; what is no part of a copy stays.
            Vaciar(carpeta, false, std::nullopt, true);
            continue;
        }
        if (!conNombre) continue;  // no copy (a file of the user's own)
        std::string texto;
        if (!fileSystem().read(En(carpeta, kNombre), texto) && texto.find('\0') == std::string::npos) {
            const std::size_t fin = texto.find('\n');
            copia.fichero_.identidad = Leer_Identidad(texto.substr(0, fin));
            if (fin != std::string::npos) copia.fichero_.ruta = texto.substr(fin + 1);
        }
        struct stat st {};
        ::stat(copia.datos_.c_str(), &st);
        halladas.emplace_back(static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL +
                                  st.st_mtim.tv_nsec,
                              std::move(copia));
    }
    ::closedir(d);
    std::stable_sort(halladas.begin(), halladas.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [cuando, copia] : halladas) copias.push_back(std::move(copia));
    return copias;
}

}  // namespace fichero
