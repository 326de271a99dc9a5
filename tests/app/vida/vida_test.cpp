// The program's life on a desktop, run as a child process (conductor.cpp)
// and ended from outside: the end signals with and without an unsaved case
// and the offer of the copy at the next start, a signal while a save is
// held, the display going away, a session manager's requests (with a modal
// window on show, a checkpoint, a cancelled logout, the manager's death),
// several copies of the program with their own recovery copies, folders
// that cannot be written and a file-size limit.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/vida/gestor_sesion.h"

#include <xcb/xcb.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Reloj = std::chrono::steady_clock;

// The program ends "within a second"; the margin holds with every core busy.
constexpr auto kFin = 2500ms;
constexpr auto kArranque = 60s;  // a start on a loaded machine (ASan build)

std::string Leer(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Waits until cumple() holds or the deadline has passed, looking again
// every few milliseconds: for what gives no event to wait on (a child's
// exit, a file another process writes, a server that takes clients). True
// when it holds.
template <class Condicion>
bool Sondear(std::chrono::milliseconds plazo, Condicion cumple) {
    constexpr auto kPaso = 5ms;
    for (const auto hasta = Reloj::now() + plazo;; std::this_thread::sleep_for(kPaso)) {
        if (cumple()) return true;
        if (Reloj::now() > hasta) return false;
    }
}

std::vector<std::string> Entradas(const fs::path& dir) {
    std::vector<std::string> n;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
}

// The program as a child, its standard output read line by line, orders
// written to its standard input; limite: its file-size limit in bytes.
class Hijo {
public:
    Hijo(const std::map<std::string, std::string>& entorno, const fs::path& registro,
         long limite = -1) {
        int tubo[2], entrada[2];
        if (pipe2(tubo, O_CLOEXEC) != 0 || pipe2(entrada, O_CLOEXEC) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives the test
            std::signal(SIGPIPE, SIG_DFL);     // as a desktop starts it, not as the test runs
            for (const auto& [k, v] : entorno) setenv(k.c_str(), v.c_str(), 1);
            dup2(entrada[0], 0);
            dup2(tubo[1], 1);
            const int err = open(registro.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (err >= 0) dup2(err, 2);
            if (limite >= 0) {
                const rlimit r{static_cast<rlim_t>(limite), static_cast<rlim_t>(limite)};
                setrlimit(RLIMIT_FSIZE, &r);
            }
            execl(KESTRAM_CONDUCTOR, KESTRAM_CONDUCTOR, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(tubo[1]);
        close(entrada[0]);
        fd_ = tubo[0];
        entrada_ = entrada[1];
    }
    ~Hijo() {
        if (pid_ > 0 && !estado_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) close(fd_);
        if (entrada_ >= 0) close(entrada_);
    }
    pid_t pid() const { return pid_; }

    // An order to the driver (conductor.cpp), as the user's act.
    void Ordenar(const std::string& orden) {
        const std::string l = orden + "\n";
        [[maybe_unused]] const ssize_t n = write(entrada_, l.data(), l.size());
    }

    // The first line that starts with prefijo, within the time allowed.
    std::optional<std::string> linea(const std::string& prefijo, std::chrono::milliseconds plazo) {
        const auto fin = Reloj::now() + plazo;
        for (;;) {
            for (std::size_t nl; (nl = resto_.find('\n')) != std::string::npos;) {
                std::string l = resto_.substr(0, nl);
                resto_.erase(0, nl + 1);
                lineas.push_back(l);
                if (l.rfind(prefijo, 0) == 0) return l;
            }
            const auto queda = std::chrono::duration_cast<std::chrono::milliseconds>(fin - Reloj::now());
            if (queda.count() <= 0) return std::nullopt;
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(queda.count())) <= 0) continue;
            char buf[512];
            const ssize_t n = read(fd_, buf, sizeof buf);
            if (n <= 0) return std::nullopt;  // the program has ended
            resto_.append(buf, static_cast<std::size_t>(n));
        }
    }

    // Its wait status once it has ended, within the time allowed.
    std::optional<int> fin(std::chrono::milliseconds plazo) {
        Sondear(plazo, [this] {
            int s = 0;
            if (!estado_ && waitpid(pid_, &s, WNOHANG) == pid_) estado_ = s;
            return estado_.has_value();
        });
        return estado_;
    }

    std::vector<std::string> lineas;  // every line read so far

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    int entrada_ = -1;
    std::string resto_;
    std::optional<int> estado_;
};

class Vida : public ::testing::Test {
protected:
    void SetUp() override {
        std::string t = (fs::temp_directory_path() / "kestram-vida-XXXXXX").string();
        ASSERT_NE(mkdtemp(t.data()), nullptr);
        dir = t;
        for (const char* d : {"home", "tmp", "run", "datos"}) fs::create_directory(dir / d);
        chmod((dir / "run").c_str(), 0700);
        estado = dir / "estado";
        std::signal(SIGPIPE, SIG_IGN);  // an order to a program that has gone is an error only
    }
    void TearDown() override {
        if (HasFailure()) std::cerr << Leer(dir / "registro") << "\n";
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    std::map<std::string, std::string> Entorno(std::map<std::string, std::string> mas = {}) const {
        std::map<std::string, std::string> e = {
            {"HOME", (dir / "home").string()},
            {"TMPDIR", (dir / "tmp").string()},
            {"XDG_RUNTIME_DIR", (dir / "run").string()},
            {"XDG_STATE_HOME", estado.string()},
            {"QT_QPA_PLATFORM", "offscreen"},
            // Under LeakSanitizer, what the X platform's system libraries keep is theirs.
            {"LSAN_OPTIONS", std::string("suppressions=") + KESTRAM_SUPRESIONES},
        };
        for (auto& [k, v] : mas) e[k] = v;
        return e;
    }
    std::unique_ptr<Hijo> Lanzar(std::map<std::string, std::string> mas = {}, long limite = -1) const {
        return std::make_unique<Hijo>(Entorno(std::move(mas)), dir / "registro", limite);
    }

    // The program with a case typed, registered with the session manager.
    std::unique_ptr<Hijo> Lanzar_En_Sesion(vida::Gestor_Sesion& gestor,
                                           std::map<std::string, std::string> mas = {}) const {
        mas.emplace("KESTRAM_CONDUCTOR_CASO", "flexion");
        mas["SESSION_MANAGER"] = gestor.direccion();
        auto h = Lanzar(std::move(mas));
        EXPECT_TRUE(gestor.esperar("registro", kArranque));
        EXPECT_TRUE(h->linea("LISTO", kArranque));
        return h;
    }

    // Its exit status once it has ended by itself: 0.
    static void Sale_Bien(Hijo& h) {
        const std::optional<int> s = h.fin(20s);
        ASSERT_TRUE(s);
        EXPECT_TRUE(WIFEXITED(*s) && WEXITSTATUS(*s) == 0) << *s;
    }

    // The exit command (F7) with the case unsaved: the save question, the
    // answer the program was given, and its end.
    static void Salir_Con_Pregunta(Hijo& h) {
        h.Ordenar("salir");
        EXPECT_TRUE(h.linea("PREGUNTA Los datos no se han grabado", 30s));
        Sale_Bien(h);
    }

    // The program's standard error says this.
    bool Dice(const std::string& texto, std::chrono::milliseconds plazo) const {
        return Sondear(plazo, [&] { return Leer(dir / "registro").find(texto) != std::string::npos; });
    }

    // Sends the signal and says how long the program took to end by it.
    static std::chrono::milliseconds Terminar(Hijo& h, int senal) {
        const auto antes = Reloj::now();
        kill(h.pid(), senal);
        const std::optional<int> s = h.fin(20s);
        const auto tardo = std::chrono::duration_cast<std::chrono::milliseconds>(Reloj::now() - antes);
        EXPECT_TRUE(s && WIFSIGNALED(*s) && WTERMSIG(*s) == senal) << (s ? *s : -1);
        return tardo;
    }

    // The data files of the recovery copies, each in its program's folder.
    std::vector<fs::path> Copias() const {
        std::vector<fs::path> v;
        for (const std::string& d : Entradas(estado / "kestram"))
            for (const char* n : {"copia.krf", "copia.krc"})
                if (fs::is_regular_file(estado / "kestram" / d / n)) v.push_back(estado / "kestram" / d / n);
        return v;
    }
    // The one copy's data file; a path that does not exist unless there is
    // exactly one.
    fs::path Copia() const {
        const std::vector<fs::path> v = Copias();
        return v.size() == 1 ? v[0] : estado / "ninguna";
    }

    fs::path dir;
    fs::path estado;
};

const char* const kOferta =
    "PREGUNTA Se ha recuperado un caso que no llegó a grabarse. ¿Desea abrirlo?";

// Each end signal with an unsaved case: a copy of it, the typed value
// included, and an end within the bound, with nothing left in TMPDIR. The
// next start offers it: "Sí" opens it not saved (another signal keeps it
// again), "No" removes it.
TEST_F(Vida, EndSignalsKeepAnUnsavedCaseThatTheNextStartOffers) {
    const struct {
        int senal;
        const char* respuesta;
    } casos[] = {{SIGTERM, "si"}, {SIGHUP, "no"}, {SIGINT, "si"}};
    for (const auto& k : casos) {
        SCOPED_TRACE(strsignal(k.senal));
        fs::remove_all(estado);
        auto h = Lanzar({{"KESTRAM_CONDUCTOR_CASO", "flexion"}});
        ASSERT_TRUE(h->linea("LISTO", kArranque));
        EXPECT_LT(Terminar(*h, k.senal), kFin);
        ASSERT_TRUE(fs::exists(Copia()));
        const std::string copia = Leer(Copia());
        EXPECT_EQ(copia.substr(0, 11), "1\r\n0.55\r\n0.") << copia;
        EXPECT_EQ(Entradas(dir / "tmp"), std::vector<std::string>{});

        auto otra = Lanzar({{"KESTRAM_CONDUCTOR_RESPUESTAS", k.respuesta}});
        const auto listo = otra->linea("LISTO", kArranque);
        ASSERT_TRUE(listo);
        ASSERT_FALSE(otra->lineas.empty());
        EXPECT_EQ(otra->lineas.front(), kOferta);
        if (std::string(k.respuesta) == "si") {
            EXPECT_EQ(*listo, "LISTO 0 1 ");  // the flexure window, modified, no file name
            EXPECT_TRUE(fs::exists(Copia()));  // until saved or discarded
            EXPECT_LT(Terminar(*otra, SIGTERM), kFin);
            EXPECT_EQ(Leer(Copia()), copia);
        } else {
            EXPECT_EQ(*listo, "LISTO - 0 ");
            EXPECT_EQ(Entradas(estado / "kestram"), std::vector<std::string>{});
            EXPECT_LT(Terminar(*otra, SIGTERM), kFin);
            EXPECT_EQ(Entradas(estado / "kestram"), std::vector<std::string>{});
        }
    }
}

// A copy that cannot be read: reported once, moved aside, offered no more.
TEST_F(Vida, AnUnreadableCopyIsReportedOnceAndMovedAside) {
    const fs::path carpeta = estado / "kestram" / "copia-AbC123";
    fs::create_directories(carpeta);
    { std::ofstream(carpeta / "copia.nombre") << "-\n"; }
    { std::ofstream(carpeta / "copia.krf") << "1\r\n0.4\r\n"; }
    auto h = Lanzar({{"KESTRAM_CONDUCTOR_RESPUESTAS", "si"}});
    ASSERT_TRUE(h->linea("LISTO", kArranque));
    EXPECT_EQ(h->lineas, (std::vector<std::string>{
                             kOferta, "PREGUNTA Error 62: El fichero termina antes de la línea 3.",
                             "LISTO - 0 "}));
    EXPECT_EQ(Entradas(estado / "kestram"), std::vector<std::string>{"copia-AbC123"});
    EXPECT_EQ(Entradas(carpeta), std::vector<std::string>{"copia.krf.ilegible"});
    EXPECT_LT(Terminar(*h, SIGTERM), kFin);
    auto otra = Lanzar();
    ASSERT_TRUE(otra->linea("LISTO", kArranque));
    EXPECT_EQ(otra->lineas, std::vector<std::string>{"LISTO - 0 "});
}

// With no unsaved case each signal ends the program at once, writing
// nothing, and the next start asks nothing.
TEST_F(Vida, EndSignalsWithoutAnUnsavedCaseLeaveNothing) {
    for (int senal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(senal));
        auto h = Lanzar();
        ASSERT_TRUE(h->linea("LISTO", kArranque));
        EXPECT_LT(Terminar(*h, senal), kFin);
        EXPECT_FALSE(fs::exists(estado));
        EXPECT_EQ(Entradas(dir / "tmp"), std::vector<std::string>{});
    }
    auto h = Lanzar();
    ASSERT_TRUE(h->linea("LISTO", kArranque));
    EXPECT_EQ(h->lineas, std::vector<std::string>{"LISTO - 0 "});
}

// A signal while a save writes: a save that ends soon completes (the file
// new, no copy, the case being saved); one held longer than the program
// may wait is abandoned, its temporary removed, the old file whole, and the
// case it was writing is in the recovery copy.
TEST_F(Vida, ASignalWhileASaveIsHeld) {
    const struct {
        const char* lento;
        bool termina;
    } casos[] = {{"15", true}, {"60000", false}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.lento);
        const fs::path viga = dir / "datos" / "viga.krf";
        { std::ofstream(viga) << "old"; }
        auto h = Lanzar({{"KESTRAM_CONDUCTOR_CASO", "flexion"},
                         {"KESTRAM_CONDUCTOR_GRABAR", viga.string()},
                         {"KESTRAM_CONDUCTOR_LENTO", k.lento}});
        ASSERT_TRUE(h->linea("GRABANDO", kArranque));
        EXPECT_LT(Terminar(*h, SIGTERM), kFin);
        EXPECT_EQ(Entradas(dir / "datos"), std::vector<std::string>{"viga.krf"});
        if (k.termina) {
            EXPECT_EQ(Leer(viga).substr(0, 9), "1\r\n0.55\r\n");
            EXPECT_FALSE(fs::exists(Copia()));
        } else {
            EXPECT_EQ(Leer(viga), "old");
            // The case being saved is in the copy all the same.
            EXPECT_EQ(Leer(Copia()).substr(0, 9), "1\r\n0.55\r\n");
        }
        EXPECT_EQ(Entradas(dir / "tmp"), std::vector<std::string>{});
        fs::remove_all(estado);
    }
}

// An X server of the test's own.
class Servidor_X {
public:
    Servidor_X() {
        int tubo[2];
        if (pipe(tubo) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(tubo[0]);
            const std::string fd = std::to_string(tubo[1]);
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int nulo = open("/dev/null", O_WRONLY);
            dup2(nulo, 1);
            dup2(nulo, 2);
            // -noreset: the server does not start again when its last client
            // goes (the readiness check below is one), refusing connections
            // meanwhile.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(tubo[1]);
        pollfd p{tubo[0], POLLIN, 0};
        char buf[32] = {};
        if (poll(&p, 1, 30000) > 0 && read(tubo[0], buf, sizeof buf - 1) > 0) {
            const std::string d = ":" + std::string(buf, std::strcspn(buf, "\n"));
            // Ready once a client gets through.
            const bool listo = Sondear(20s, [&d] {
                xcb_connection_t* c = xcb_connect(d.c_str(), nullptr);
                const bool bien = xcb_connection_has_error(c) == 0;
                xcb_disconnect(c);
                return bien;
            });
            if (listo) display_ = d;
        }
        close(tubo[0]);
    }
    ~Servidor_X() { parar(); }
    void parar() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// The display goes away with an unsaved case: the copy is written and the
// program ends within the bound.
TEST_F(Vida, ALostDisplayKeepsTheUnsavedCase) {
    Servidor_X x;
    if (x.display().empty()) GTEST_SKIP() << "no Xvfb";
    auto h = Lanzar({{"KESTRAM_CONDUCTOR_CASO", "flexion"},
                     {"QT_QPA_PLATFORM", "xcb"},
                     {"DISPLAY", x.display()}});
    ASSERT_TRUE(h->linea("LISTO", kArranque));
    const auto antes = Reloj::now();
    x.parar();
    const std::optional<int> s = h->fin(20s);
    EXPECT_LT(Reloj::now() - antes, kFin);
    ASSERT_TRUE(s);
    EXPECT_TRUE(WIFEXITED(*s) && WEXITSTATUS(*s) != 0) << *s;
    ASSERT_TRUE(fs::exists(Copia()));
    EXPECT_EQ(Leer(Copia()).substr(0, 9), "1\r\n0.55\r\n");
}

// A logout through a session manager with an unsaved case: the question
// comes before the answer. "Sí" saves and lets it go on, "No" lets it go on
// with nothing written (what is typed after it, or an end after the manager
// cancelled that logout, keeps the case), a cancelled save
// dialog cancels it and the program keeps its case; with no question
// allowed the copy is kept.
TEST_F(Vida, ASessionManagersLogoutAsksFirst) {
    Servidor_X x;
    if (x.display().empty()) GTEST_SKIP() << "no Xvfb";
    const fs::path viga = dir / "datos" / "viga.krf";
    const struct {
        const char* nombre;
        std::string respuestas;
        int estilo;
        bool cancela;
        bool copia;  // kept in a copy at the end
        const char* despues = nullptr;  // typed once answered
        bool cancelada = false;         // the manager cancels the logout, then ends the program
    } casos[] = {
        {"yes", "si," + viga.string(), SmInteractStyleAny, false, false},
        {"no", "no", SmInteractStyleAny, false, false},
        {"no, then typed", "no", SmInteractStyleAny, false, true, "escribir TX_CANTO 0,9"},
        {"no, logout cancelled", "no", SmInteractStyleAny, false, true, nullptr, true},
        {"yes, dialog cancelled", "si,cancelar", SmInteractStyleAny, true, true},
        {"no question allowed", "", SmInteractStyleNone, false, true},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nombre);
        fs::remove_all(estado);
        fs::remove(viga);
        vida::Gestor_Sesion gestor;
        ASSERT_TRUE(gestor.iniciar());
        auto h = Lanzar({{"KESTRAM_CONDUCTOR_CASO", "flexion"},
                         {"KESTRAM_CONDUCTOR_RESPUESTAS", k.respuestas},
                         {"QT_QPA_PLATFORM", "xcb"},
                         {"DISPLAY", x.display()},
                         {"SESSION_MANAGER", gestor.direccion()}});
        // The program registers with the manager as it starts, once: the
        // toolkit's own client is kept out.
        ASSERT_TRUE(gestor.esperar("registro", kArranque));
        ASSERT_TRUE(h->linea("LISTO", kArranque));
        ASSERT_TRUE(gestor.sincronizar(10s));
        EXPECT_EQ(gestor.cuantos("registro"), 1);
        gestor.pedir_grabar(k.estilo);
        if (k.estilo == SmInteractStyleAny) {
            ASSERT_TRUE(gestor.esperar(k.cancela ? "hecho-interaccion 1" : "hecho-interaccion 0", 30s));
            EXPECT_TRUE(h->linea("PREGUNTA Los datos no se han grabado", 5s));
        }
        if (k.cancela) {
            EXPECT_TRUE(gestor.esperar("hecho 0", 10s));  // not saved
            gestor.cancelado();
            // Still running with its case: an end signal now keeps it.
            EXPECT_FALSE(h->fin(200ms));
            EXPECT_LT(Terminar(*h, SIGTERM), kFin);
            EXPECT_TRUE(fs::exists(Copia()));
            continue;
        }
        ASSERT_TRUE(gestor.esperar("hecho 1", 30s));
        h->linea("-", 100ms);  // what it said so far, for a failure's trace
        EXPECT_EQ(fs::exists(viga), k.respuestas.rfind("si", 0) == 0)
            << testing::PrintToString(h->lineas) << testing::PrintToString(gestor.sucesos);
        EXPECT_EQ(fs::exists(Copia()), k.estilo == SmInteractStyleNone);
        if (k.despues) {
            h->Ordenar(k.despues);
            ASSERT_TRUE(h->linea("ORDEN", 10s));
        }
        if (k.cancelada) {
            gestor.cancelado();
            ASSERT_TRUE(gestor.sincronizar(10s));
        }
        gestor.morir();
        const std::optional<int> s = h->fin(10s);
        ASSERT_TRUE(s);
        EXPECT_TRUE(WIFEXITED(*s) && WEXITSTATUS(*s) == 0) << *s;
        EXPECT_EQ(fs::exists(Copia()), k.copia);
    }
}


// A print server that takes a connection and never answers (a stopped
// scheduler): a print waits on it for the whole bound.
class Servidor_Mudo {
public:
    explicit Servidor_Mudo(const fs::path& ruta) : ruta_(ruta.string()) {
        unlink(ruta_.c_str());
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strncpy(a.sun_path, ruta_.c_str(), sizeof a.sun_path - 1);
        if (bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd_, 8) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~Servidor_Mudo() {
        if (fd_ >= 0) close(fd_);
        unlink(ruta_.c_str());
    }
    const std::string& ruta() const { return ruta_; }
    // A connection waits to be taken.
    bool Llamado(std::chrono::milliseconds plazo) const {
        pollfd p{fd_, POLLIN, 0};
        return fd_ >= 0 && poll(&p, 1, static_cast<int>(plazo.count())) > 0;
    }

private:
    std::string ruta_;
    int fd_ = -1;
};

// A save request while a modal window is on show (a field's refusal
// message, a dialog, the save dialog, the about box, the printer dialog, a
// print waiting on a silent scheduler): nothing happens under it, not even
// the request for a question; the question comes once it has closed, and
// its answer is the request's. A logout then ends the program; a checkpoint
// leaves the window open, saved on "Sí", unsaved on "No".
TEST_F(Vida, ASaveRequestWaitsForTheModalWindowOnShow) {
    const fs::path viga = dir / "datos" / "viga.krf";
    const struct {
        const char* ventana;
        const char* aviso;  // the line that tells it is on show; none: a print's wait
        bool apagar;
        const char* respuesta;
    } casos[] = {
        {"campo", "PREGUNTA El ancho", true, "no"},
        {"coeficientes", "VENTANA FM_COEF", true, "si"},
        {"guardar_como", "DIALOGO", false, "si"},
        {"acerca", "VENTANA FM_ACERCADE", false, "no"},
        {"impresora", "VENTANA FM_CONFIG_IMPR", true, "no"},
        {"imprimir", nullptr, false, "no"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.ventana);
        fs::remove_all(estado);
        fs::remove(viga);
        const bool si = std::string(k.respuesta) == "si";
        Servidor_Mudo cups(dir / "cups.sock");
        vida::Gestor_Sesion gestor;
        ASSERT_TRUE(gestor.iniciar());
        // The window held on show; the print's message answered (OK).
        std::string respuestas = k.aviso ? "espera," : ",";
        respuestas += k.respuesta;
        if (si) respuestas += "," + viga.string();
        std::map<std::string, std::string> entorno = {{"KESTRAM_CONDUCTOR_RESPUESTAS", respuestas}};
        if (!k.aviso) entorno["CUPS_SERVER"] = cups.ruta();
        auto h = Lanzar_En_Sesion(gestor, entorno);
        h->Ordenar(std::string("abrir ") + k.ventana);
        if (k.aviso)
            ASSERT_TRUE(h->linea(k.aviso, 20s));
        else
            ASSERT_TRUE(cups.Llamado(20s));
        gestor.pedir_grabar(SmInteractStyleAny, k.apagar);
        ASSERT_TRUE(gestor.sincronizar(10s));
        EXPECT_FALSE(gestor.ocurrido("interaccion"));
        if (k.aviso) h->Ordenar("soltar");
        ASSERT_TRUE(gestor.esperar("hecho-interaccion 0", 60s)) << testing::PrintToString(gestor.sucesos);
        ASSERT_TRUE(gestor.esperar("hecho 1", 30s));
        EXPECT_TRUE(h->linea("PREGUNTA Los datos no se han grabado", 5s));
        EXPECT_EQ(fs::exists(viga), si);
        if (k.apagar) {
            gestor.morir();
            Sale_Bien(*h);
            EXPECT_EQ(Copias(), std::vector<fs::path>{});
        } else {
            // The window stays; "Sí" saved its case, "No" left it as it was.
            EXPECT_TRUE(!si || h->linea("ESTADO 0 0 " + viga.string(), 10s));
            EXPECT_LT(Terminar(*h, SIGTERM), kFin);
            EXPECT_EQ(Copias().size(), si ? 0u : 1u);
        }
    }
}

// The leave to ask that comes while a modal window is on show (opened
// after the program asked for it): the question waits for the window to
// close, and its answer is the request's.
TEST_F(Vida, TheLeaveToAskWaitsForTheModalWindowOnShow) {
    vida::Gestor_Sesion gestor;
    ASSERT_TRUE(gestor.iniciar());
    gestor.retener = true;
    auto h = Lanzar_En_Sesion(gestor, {{"KESTRAM_CONDUCTOR_RESPUESTAS", "espera,no"}});
    gestor.pedir_grabar(SmInteractStyleAny, false);
    ASSERT_TRUE(gestor.esperar("interaccion", 30s));
    h->Ordenar("abrir acerca");
    ASSERT_TRUE(h->linea("VENTANA FM_ACERCADE", 20s));
    gestor.conceder();
    ASSERT_TRUE(gestor.sincronizar(10s));
    h->Ordenar("soltar");
    ASSERT_TRUE(gestor.esperar("hecho 1", 30s)) << testing::PrintToString(gestor.sucesos);
    ASSERT_TRUE(h->linea("PREGUNTA Los datos no se han grabado", 10s));
    // Nothing came over the window: the question followed its close.
    const std::vector<std::string> despues(
        std::find(h->lineas.begin(), h->lineas.end(), "ORDEN abrir acerca"), h->lineas.end());
    EXPECT_EQ(despues, (std::vector<std::string>{
                           "ORDEN abrir acerca", "VENTANA FM_ACERCADE", "ORDEN soltar",
                           "PREGUNTA Los datos no se han grabado, ¿desea grabar los datos?"}));
}

// A second save request that comes while the first one's question is on
// show takes its place (the manager waits for one answer): it is not
// answered from inside the question, and the one answer is the question's,
// after it: the save dialog cancelled, not saved.
TEST_F(Vida, ASecondRequestWaitsForTheFirstsAnswer) {
    vida::Gestor_Sesion gestor;
    ASSERT_TRUE(gestor.iniciar());
    auto h = Lanzar_En_Sesion(gestor, {{"KESTRAM_CONDUCTOR_RESPUESTAS", "si,espera"}});
    gestor.pedir_grabar(SmInteractStyleAny);
    ASSERT_TRUE(gestor.esperar("interaccion", 30s));
    ASSERT_TRUE(h->linea("DIALOGO", 30s));
    gestor.pedir_grabar(SmInteractStyleNone);
    ASSERT_TRUE(gestor.sincronizar(10s));
    EXPECT_FALSE(gestor.ocurrido("hecho 1"));
    h->Ordenar("soltar");
    ASSERT_TRUE(gestor.esperar("hecho 0", 30s)) << testing::PrintToString(gestor.sucesos);
    ASSERT_TRUE(gestor.sincronizar(10s));
    EXPECT_EQ(gestor.cuantos("hecho 0") + gestor.cuantos("hecho 1"), 1);
}

// A checkpoint, with a question or without one, and a logout the manager
// cancels leave the case as they found it: the window open, the case
// unsaved, so that the exit command (F7) still asks the save question. The
// case has its file and a change left in a field since it was saved, so
// that only its Modificado tells it unsaved.
TEST_F(Vida, ACheckpointOrACancelledLogoutLeavesTheCaseUnsaved) {
    const struct {
        const char* nombre;
        int estilo;
        bool apagar;
        bool copia;  // the request kept the case in the copy
    } casos[] = {
        {"checkpoint, no question", SmInteractStyleNone, false, true},
        {"checkpoint, No", SmInteractStyleAny, false, false},
        {"cancelled logout, no question", SmInteractStyleNone, true, true},
        {"cancelled logout, No", SmInteractStyleAny, true, false},
    };
    const fs::path viga = dir / "datos" / "viga.krf";
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nombre);
        fs::remove_all(estado);
        vida::Gestor_Sesion gestor;
        ASSERT_TRUE(gestor.iniciar());
        auto h = Lanzar_En_Sesion(gestor, {{"KESTRAM_CONDUCTOR_RESPUESTAS", "no,no"},
                                           {"KESTRAM_CONDUCTOR_GRABAR", viga.string()}});
        ASSERT_TRUE(h->linea("GRABADO", 30s));
        h->Ordenar("escribir TX_CANTO 0,9");
        h->Ordenar("dejar TX_CANTO");
        ASSERT_TRUE(h->linea("ESTADO 0 1 " + viga.string(), 10s));
        gestor.pedir_grabar(k.estilo, k.apagar);
        ASSERT_TRUE(gestor.esperar("hecho 1", 30s));
        // The request's own question, read here: F7's must be another.
        if (k.estilo == SmInteractStyleAny) {
            ASSERT_TRUE(h->linea("PREGUNTA Los datos no se han grabado", 10s));
        }
        EXPECT_EQ(fs::exists(Copia()), k.copia);
        if (k.apagar) gestor.cancelado();
        ASSERT_TRUE(gestor.sincronizar(10s));
        Salir_Con_Pregunta(*h);
        EXPECT_EQ(Copias(), std::vector<fs::path>{});  // discarded at the exit
    }
}

// The manager dies under the program, before a request or while the
// program answers one: the program goes on with its case, without a
// session (it says so when it notices).
TEST_F(Vida, TheManagersDeathKeepsTheProgramAndItsCase) {
    for (const bool pidiendo : {false, true}) {
        SCOPED_TRACE(pidiendo ? "while answering" : "before a request");
        vida::Gestor_Sesion gestor;
        ASSERT_TRUE(gestor.iniciar());
        auto h = Lanzar_En_Sesion(gestor, {{"KESTRAM_CONDUCTOR_RESPUESTAS", "no"}});
        if (pidiendo) {
            gestor.pedir_grabar(SmInteractStyleNone, false);
            gestor.ensordecer();
            // Its copy written, the answer that follows it goes nowhere.
            ASSERT_TRUE(Sondear(30s, [this] { return fs::exists(Copia()); }));
        } else {
            gestor.caer();
            ASSERT_TRUE(Dice("se ha perdido la conexión con el gestor de sesiones", 30s));
        }
        Salir_Con_Pregunta(*h);
    }
}

// A recovery copy that cannot be written is said on the standard error,
// with the folder and the reason, and counts as nothing saved: a logout
// that allows no question is answered "not saved" and, once the manager
// has cancelled it, the case is still unsaved (F7 asks). The state folder
// a regular file, or a link to nowhere.
TEST_F(Vida, ACopyThatCannotBeWrittenIsSaidAndSavesNothing) {
    for (const bool enlace : {false, true}) {
        SCOPED_TRACE(enlace ? "dangling link" : "regular file");
        fs::remove_all(estado);
        if (enlace)
            fs::create_symlink(dir / "nada" / "estado", estado);
        else
            std::ofstream(estado) << "x";
        vida::Gestor_Sesion gestor;
        ASSERT_TRUE(gestor.iniciar());
        auto h = Lanzar_En_Sesion(gestor, {{"KESTRAM_CONDUCTOR_RESPUESTAS", "no"}});
        gestor.pedir_grabar(SmInteractStyleNone);
        ASSERT_TRUE(gestor.esperar("hecho 0", 30s)) << testing::PrintToString(gestor.sucesos);
        EXPECT_FALSE(gestor.ocurrido("hecho 1"));
        EXPECT_TRUE(Dice("kestram: no se ha podido escribir la copia de recuperación en «" +
                             (estado / "kestram").string() + "»: Error ",
                         5s));
        gestor.cancelado();
        Salir_Con_Pregunta(*h);
    }
}

// Two copies of the program ended together, or one after the other, with
// their own cases: each leaves its own copy, and the next start offers both,
// one question each; "No" removes only the copy it was asked about, "Sí"
// opens the other.
TEST_F(Vida, CopiesOfProgramsEndedTogetherOrInTurnAreEachOffered) {
    for (const bool juntos : {true, false}) {
        SCOPED_TRACE(juntos ? "together" : "in turn");
        fs::remove_all(estado);
        auto a = Lanzar({{"KESTRAM_CONDUCTOR_CASO", "flexion"}});
        auto b = Lanzar({{"KESTRAM_CONDUCTOR_CASO", "flexion"}});
        ASSERT_TRUE(a->linea("LISTO", kArranque));
        ASSERT_TRUE(b->linea("LISTO", kArranque));
        b->Ordenar("escribir TX_ANCHO 0,66");
        ASSERT_TRUE(b->linea("ORDEN", 10s));
        if (juntos) {
            kill(a->pid(), SIGTERM);
            kill(b->pid(), SIGTERM);
        }
        EXPECT_LT(Terminar(*a, SIGTERM), kFin);
        EXPECT_LT(Terminar(*b, SIGTERM), kFin);
        std::vector<std::string> anchos;
        for (const fs::path& c : Copias()) anchos.push_back(Leer(c).substr(3, 4));
        std::sort(anchos.begin(), anchos.end());
        ASSERT_EQ(anchos, (std::vector<std::string>{"0.55", "0.66"}));

        auto c = Lanzar({{"KESTRAM_CONDUCTOR_RESPUESTAS", "no,si"}});
        ASSERT_TRUE(c->linea("LISTO", kArranque));
        EXPECT_EQ(c->lineas, (std::vector<std::string>{kOferta, kOferta, "LISTO 0 1 "}));
        ASSERT_EQ(Copias().size(), 1u);  // the one opened, until saved or discarded
        const std::string abierta = Leer(Copia());
        // In turn, the newer copy is offered first: "No" removed it.
        if (!juntos) {
            EXPECT_EQ(abierta.substr(3, 4), "0.55");
        }
        EXPECT_LT(Terminar(*c, SIGTERM), kFin);
        EXPECT_EQ(Copias().size(), 1u);
        EXPECT_EQ(Leer(Copia()), abierta);
    }
}

// A copy whose program has ended is no other running program's: one that
// discards its own case leaves it, one that took a copy up keeps it from
// the others, which neither offer nor remove it, until it discards it.
TEST_F(Vida, ACopyIsOnlyItsOwnProgramsToRemove) {
    auto a = Lanzar({{"KESTRAM_CONDUCTOR_CASO", "flexion"}});
    auto b = Lanzar({{"KESTRAM_CONDUCTOR_CASO", "flexion"}, {"KESTRAM_CONDUCTOR_RESPUESTAS", "no"}});
    ASSERT_TRUE(a->linea("LISTO", kArranque));
    ASSERT_TRUE(b->linea("LISTO", kArranque));
    EXPECT_LT(Terminar(*a, SIGTERM), kFin);
    ASSERT_EQ(Copias().size(), 1u);
    const fs::path copia = Copia();
    Salir_Con_Pregunta(*b);  // its own case discarded
    EXPECT_EQ(Copias(), std::vector<fs::path>{copia});

    auto c = Lanzar({{"KESTRAM_CONDUCTOR_RESPUESTAS", "si,no"}});
    ASSERT_TRUE(c->linea("LISTO 0 1 ", kArranque));
    auto d = Lanzar({{"KESTRAM_CONDUCTOR_RESPUESTAS", "no"}});
    ASSERT_TRUE(d->linea("LISTO", kArranque));
    EXPECT_EQ(d->lineas, std::vector<std::string>{"LISTO - 0 "});
    EXPECT_LT(Terminar(*d, SIGTERM), kFin);
    EXPECT_EQ(Copias(), std::vector<fs::path>{copia});
    // Its own program discards the case (the window's close box): it goes.
    c->Ordenar("cerrar");
    ASSERT_TRUE(c->linea("ORDEN cerrar", 30s));
    EXPECT_EQ(Copias(), std::vector<fs::path>{});
    EXPECT_LT(Terminar(*c, SIGTERM), kFin);
}

// A recovered case that a new one replaces ("No" at its question) has been
// discarded: its copy goes, although the new case is unsaved too.
TEST_F(Vida, ARecoveredCaseReplacedByANewOneLosesItsCopy) {
    auto a = Lanzar({{"KESTRAM_CONDUCTOR_CASO", "flexion"}});
    ASSERT_TRUE(a->linea("LISTO", kArranque));
    EXPECT_LT(Terminar(*a, SIGTERM), kFin);
    ASSERT_EQ(Copias().size(), 1u);
    auto b = Lanzar({{"KESTRAM_CONDUCTOR_RESPUESTAS", "si,no"}});
    ASSERT_TRUE(b->linea("LISTO 0 1 ", kArranque));
    b->Ordenar("nueva");
    EXPECT_TRUE(b->linea("PREGUNTA Los datos no se han grabado", 30s));
    ASSERT_TRUE(b->linea("ORDEN nueva", 30s));
    // The command may run from the event loop after the order was taken.
    EXPECT_TRUE(Sondear(10s, [this] { return Copias().empty(); }))
        << testing::PrintToString(Copias()) << testing::PrintToString(b->lineas);
    EXPECT_LT(Terminar(*b, SIGTERM), kFin);
    EXPECT_EQ(Copias(), std::vector<fs::path>{});
}

// The copy remembers the file its case knew: after "Sí" at the offer, the
// save asks before it replaces a change another program made meanwhile,
// as the ended run would have asked.
TEST_F(Vida, ARecoveredCaseAsksBeforeReplacingAnotherProgramsChange) {
    const fs::path viga = dir / "datos" / "viga.krf";
    auto a = Lanzar({{"KESTRAM_CONDUCTOR_CASO", "flexion"}, {"KESTRAM_CONDUCTOR_GRABAR", viga.string()}});
    ASSERT_TRUE(a->linea("GRABADO", kArranque));
    a->Ordenar("escribir TX_CANTO 0,7");
    ASSERT_TRUE(a->linea("ORDEN", 10s));
    EXPECT_LT(Terminar(*a, SIGTERM), kFin);
    ASSERT_TRUE(fs::exists(Copia()));
    // Another program writes the file anew.
    { std::ofstream(dir / "datos" / "nuevo") << "otro programa"; }
    fs::rename(dir / "datos" / "nuevo", viga);

    auto b = Lanzar({{"KESTRAM_CONDUCTOR_RESPUESTAS", "si,no,si"}});
    ASSERT_TRUE(b->linea("LISTO 0 1 " + viga.string(), kArranque));
    const std::string pregunta =
        "PREGUNTA El fichero «viga.krf» ha sido modificado por otro programa. ¿Desea reemplazarlo?";
    b->Ordenar("guardar");
    EXPECT_TRUE(b->linea(pregunta, 30s));
    ASSERT_TRUE(b->linea("ORDEN guardar", 30s));
    EXPECT_EQ(Leer(viga), "otro programa");
    EXPECT_TRUE(fs::exists(Copia()));
    // Replaced once the user says so; the case saved, its copy goes.
    b->Ordenar("guardar");
    EXPECT_TRUE(b->linea(pregunta, 30s));
    ASSERT_TRUE(b->linea("ORDEN guardar", 30s));
    EXPECT_EQ(Leer(viga).substr(0, 9), "1\r\n0.55\r\n");
    EXPECT_EQ(Copias(), std::vector<fs::path>{});
    EXPECT_LT(Terminar(*b, SIGTERM), kFin);
}

// A save past the user's file-size limit fails with its message; the
// program stays up and leaves no temporary behind.
TEST_F(Vida, ASavePastTheFileSizeLimitIsReported) {
    const fs::path viga = dir / "datos" / "viga.krf";
    auto h = Lanzar({{"KESTRAM_CONDUCTOR_CASO", "flexion"}, {"KESTRAM_CONDUCTOR_GRABAR", viga.string()}},
                    32);
    ASSERT_TRUE(h->linea("GRABADO", kArranque));
    EXPECT_NE(std::find(h->lineas.begin(), h->lineas.end(),
                        "PREGUNTA Error 57: Error de entrada/salida en el dispositivo."),
              h->lineas.end())
        << testing::PrintToString(h->lineas);
    EXPECT_EQ(Entradas(dir / "datos"), std::vector<std::string>{});
    EXPECT_LT(Terminar(*h, SIGTERM), kFin);
}

}  // namespace
