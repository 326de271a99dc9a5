// The printing rules that need no scheduler, alone: the destination lp
// would choose, the local scheduler, the A4 entry a printer offers, what a
// job's state means, and the message of each outcome. (The tests against
// the real scheduler, tests/app/imprimir_test.cpp, check the wire.)
#include "platform/PrintOutcome.h"
#include "platform/PrintRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using platform::LpDestination;
using From = LpDestination::From;

// Each case gives the four sources in the order lp consults them (LPDEST, PRINTER, the user's
// lpoptions text, the system's lpoptions text) and expects the first one set to decide. A PRINTER
// of "lp" is skipped, while an LPDEST of "lp" is kept.
TEST(Destino_Lp, AsLpChoosesIt) {
    // An unset source is nullopt, which the table keeps apart from a set but empty string.
    const std::optional<std::string> no;
    struct Caso {
        std::optional<std::string> lpdest, printer, usuario, sistema;
        From from;
        const char* cola;
    };
    // Worked case: user text "Default /uno\n" has no queue before the "/", so lpoptionsDefault
    // gives "" and the search falls to the system text, giving SystemOptions "Ddd". With no system
    // text it falls to Scheduler. An empty user text falls through the same way.
    const Caso casos[] = {
        {no, no, no, no, From::Scheduler, ""},
        {"Aaa", "Bbb", "Default Ccc\n", no, From::Lpdest, "Aaa"},
        // Set but empty: taken as it is (lp refuses it), nothing after it.
        {"", "Bbb", no, no, From::Lpdest, ""},
        {no, "", "Default Ccc\n", no, From::Printer, ""},
        {no, "lp", "Default Ccc\n", no, From::UserOptions, "Ccc"},
        {"lp", no, no, no, From::Lpdest, "lp"},
        // The whole value up to an instance's "/".
        {no, "Aaa/copia", no, no, From::Printer, "Aaa"},
        {"Aaa x", no, no, no, From::Lpdest, "Aaa x"},
        {no, no, "Default Ccc\n", "Default Ddd\n", From::UserOptions, "Ccc"},
        {no, no, "", "Default Ddd\n", From::SystemOptions, "Ddd"},
        {no, no, no, "Default Ddd\n", From::SystemOptions, "Ddd"},
        {no, no, "Default /uno\n", "Default Ddd\n", From::SystemOptions, "Ddd"},
        {no, no, "Default /uno\n", no, From::Scheduler, ""},
    };
    for (const Caso& k : casos) {
        // Unset sources are traced as "-" so they can be told apart from empty ones.
        SCOPED_TRACE(std::string(k.lpdest.value_or("-")) + "|" + k.printer.value_or("-") + "|" +
                     k.usuario.value_or("-") + "|" + k.sistema.value_or("-"));
        // The four sources go in positionally, in the same order as Caso's fields.
        const LpDestination d = platform::lpDestination({k.lpdest, k.printer, k.usuario, k.sistema});
        EXPECT_EQ(d.from, k.from);
        // An empty queue comes back with Scheduler when nothing is set, and with Lpdest or Printer
        // when that source is set empty, so from and queue are checked together.
        EXPECT_EQ(d.queue, k.cola);
    }
}

// An lpoptions file as libcups reads it: the first "Default" line with a
// value, in any case, comments and blanks aside.
TEST(Destino_Lp, TheDefaultOfAnLpoptionsFile) {
    // The keyword matches in any case and after leading blanks, followed by a space or a tab. A
    // trailing "\r" is dropped. The value ends at whitespace, at an instance's "/", or at an
    // unescaped "#"; "\#" keeps a literal "#".
    struct Caso {
        const char* texto;
        const char* cola;
    };
    // Only the first "Default" line that has a value counts. In "Default /uno\nDefault Aaa\n" it
    // yields "", not "Aaa". Lines starting with "#", a bare "Default" and "Defaults" are passed
    // over.
    for (const Caso& k : {Caso{"Default Aaa\nDefault Bbb\n", "Aaa"},
                          Caso{"Dest Bbb\ndefault Aaa/dos sides=one-sided\n", "Aaa"},
                          Caso{"DEFAULT\tAaa\r\n", "Aaa"},
                          Caso{"  Default Aaa", "Aaa"},
                          Caso{"# Default Bbb\nDefault\nDefault Aaa # the office\n", "Aaa"},
                          Caso{"Default A#a\n", "A"},
                          Caso{"Default A\\#a\n", "A#a"},
                          Caso{"Default /uno\nDefault Aaa\n", ""},
                          Caso{"Defaults Aaa\nDest Aaa\n", ""},
                          Caso{"", ""}}) {
        SCOPED_TRACE(k.texto);
        EXPECT_EQ(platform::lpoptionsDefault(k.texto), k.cola);
    }
}

// Only the exact name "localhost" and the two standard socket paths count as local. A loopback
// address, another socket path or a longer name starting with "localhost" are named servers.
TEST(Planificador_Local, OnlyTheLocalSchedulerIsNoNamedServer) {
    for (const char* local : {"localhost", "/run/cups/cups.sock", "/var/run/cups/cups.sock"})
        EXPECT_TRUE(platform::isLocalScheduler(local)) << local;
    for (const char* nombrado : {"127.0.0.1", "impresion.example", "/tmp/cups.sock", "localhost.lan"})
        EXPECT_FALSE(platform::isLocalScheduler(nombrado)) << nombrado;
}

// The A4 entry of a printer's media, in hundredths of a millimetre.
TEST(Area_A4, TheBorderedA4BeforeTheBorderlessOne) {
    using platform::MediaEntry;
    using platform::MediaMargins;
    // soportado stands for the printer's supported margins and is expected whenever no A4 entry is
    // found.
    const MediaMargins borde{500, 600, 700, 800}, sin_borde{}, carta{635, 635, 635, 635},
        soportado{300, 300, 300, 400};
    // a4_ppd is 10 and 4 hundredths off 21000x29700 and still counts as A4. letter is the non-A4
    // entry in both lists.
    const MediaEntry a4{21000, 29700, borde}, a4_sin{21000, 29700, sin_borde},
        a4_ppd{20990, 29704, borde}, letter{21590, 27940, carta};
    struct Caso {
        const char* nombre;
        std::vector<MediaEntry> base, defecto;
        MediaMargins area;
    };
    // The base list is searched first, and in it a bordered A4 wins over a borderless one in
    // either order. A borderless A4 in base still beats a bordered one in defecto. defecto is used
    // only when base has no A4, and soportado only when neither list has one.
    const Caso casos[] = {
        {"both, borderless first", {a4_sin, letter, a4}, {}, borde},
        {"both, bordered first", {a4, a4_sin}, {}, borde},
        {"a PPD's A4", {letter, a4_ppd}, {}, borde},
        {"borderless only", {a4_sin}, {a4}, sin_borde},
        {"the default's", {letter}, {a4}, borde},
        {"no A4: the widest supported", {letter}, {letter}, soportado},
        {"nothing told", {}, {}, soportado},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        EXPECT_EQ(platform::a4Margins(k.base, k.defecto, soportado), k.area);
    }
    // isA4 takes width then height, so the landscape 29700x21000 is not A4.
    EXPECT_FALSE(platform::isA4(21590, 27940));
    EXPECT_FALSE(platform::isA4(29700, 21000));
}

// Every job state: only one that holds the document is taken; one without
// it waits for nothing; cancelled and aborted jobs never print; states IPP
// does not define tell nothing.
TEST(Estado_Trabajo, EveryStateThatIsNotAPrint) {
    using platform::JobFate;
    struct Caso {
        int estado;
        JobFate con_documento, sin_documento;
    };
    // States 3 to 6 are Taken when the job holds its document and Waiting when it does not. States
    // 7 and 8 are Ended either way, and 9 is Taken either way. Values outside 3 to 9 give Unknown.
    for (const Caso& k : {Caso{3, JobFate::Taken, JobFate::Waiting},  // pending
                          Caso{4, JobFate::Taken, JobFate::Waiting},  // held
                          Caso{5, JobFate::Taken, JobFate::Waiting},  // processing
                          Caso{6, JobFate::Taken, JobFate::Waiting},  // stopped
                          Caso{7, JobFate::Ended, JobFate::Ended},    // canceled
                          Caso{8, JobFate::Ended, JobFate::Ended},    // aborted
                          Caso{9, JobFate::Taken, JobFate::Taken},    // completed
                          Caso{0, JobFate::Unknown, JobFate::Unknown},
                          Caso{2, JobFate::Unknown, JobFate::Unknown},
                          Caso{10, JobFate::Unknown, JobFate::Unknown}}) {
        SCOPED_TRACE(k.estado);
        // The second argument is the document count as an int, 1 or 0.
        EXPECT_EQ(platform::jobFate(k.estado, 1), k.con_documento);
        EXPECT_EQ(platform::jobFate(k.estado, 0), k.sin_documento);
        // jobCompleted holds for state 9 alone, not for any other Taken state.
        EXPECT_EQ(platform::jobCompleted(k.estado), k.estado == 9);
    }
}

// Each outcome's message, made from the value alone.
TEST(Resultado_Impresion, EachOutcomeItsMessage) {
    using platform::Icon;
    using platform::PrintOutcome;
    using Kind = PrintOutcome::Kind;
    struct Caso {
        PrintOutcome resultado;
        std::optional<std::string> texto;
    };
    // A default kind with a stopped queue gives a message naming the printer in « ».
    PrintOutcome detenida;
    detenida.printer = "Oficina";
    detenida.queueStopped = true;
    // For MayHaveBeenPrinted the stopped queue is left out of the text.
    PrintOutcome quiza;
    quiza.kind = Kind::MayHaveBeenPrinted;
    quiza.queueStopped = true;  // not known: not told
    // A default PrintOutcome has nothing to tell, so messageOf returns nullopt. notPrinted("")
    // drops the newline and reason line.
    const Caso casos[] = {
        {PrintOutcome{}, std::nullopt},
        {detenida, "La impresora «Oficina» está detenida: el informe queda en su cola hasta "
                   "que se reanude."},
        {quiza, "El informe se ha enviado entero, pero el sistema de impresión no ha confirmado "
                "que lo haya recibido: puede que se haya impreso. Mire la cola de la impresora "
                "antes de imprimirlo otra vez."},
        {PrintOutcome::notPrinted("Motivo."), "No se ha podido imprimir el informe.\nMotivo."},
        {PrintOutcome::notPrinted(""), "No se ha podido imprimir el informe."},
    };
    for (const Caso& k : casos) {
        const auto m = platform::messageOf(k.resultado);
        ASSERT_EQ(m.has_value(), k.texto.has_value()) << k.texto.value_or("(none)");
        if (!m) continue;
        EXPECT_EQ(m->text, *k.texto);
        // Every message in the table carries the exclamation icon, including the stopped-queue
        // notice.
        EXPECT_EQ(m->icon, Icon::Exclamation);
    }
}

// reasonText words each problem with its subject in « » where one is given. NotAccepting without a
// subject falls back to a generic sentence, and None gives an empty string.
TEST(Resultado_Impresion, EachFailureInWords) {
    using platform::PrintFailure;
    using P = platform::PrintProblem;
    struct Caso {
        PrintFailure fallo;
        const char* texto;
    };
    for (const Caso& k : {
             // Each failure is built as {problem, subject, code}; only Refused uses the code,
             // written in hex as 0x0505.
             Caso{{P::ServerUnreachable, "127.0.0.1:6310"},
                  "No se puede conectar con el servidor de impresión «127.0.0.1:6310»."},
             Caso{{P::NoSuchPrinter, "Nadie"}, "La impresora «Nadie» no está disponible."},
             Caso{{P::NoDestination, "PRINTER"}, "La variable PRINTER no nombra ninguna impresora."},
             Caso{{P::NotAccepting, "Oficina"}, "La impresora «Oficina» no acepta trabajos."},
             Caso{{P::NotAccepting}, "El sistema de impresión no acepta trabajos."},
             Caso{{P::WantsPassword, "Clave"},
                  "La impresora «Clave» pide un nombre de usuario y una contraseña."},
             Caso{{P::Refused, {}, 0x0505},
                  "El sistema de impresión ha rechazado la petición (código 0x0505)."},
             Caso{{P::None}, ""}}) {
        SCOPED_TRACE(k.texto);
        EXPECT_EQ(platform::reasonText(k.fallo), k.texto);
    }
}

}  // namespace
