// The print command and the printer selection of the main frame, with
// windows that carry the named controls the reports read.
#include "principal_test_support.h"
#include "tests/reports/paper/pdf_support.h"

#include "app/FM_CONFIG_IMPR.h"
#include "app/Inicio.h"
#include "app/TB_BARRA.h"
#include "app/MDI_PRINCIPAL.h"
#include "engine/General.h"
#include "platform/Busy.h"
#include "platform/CommandGate.h"
#include "platform/Controls.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/CupsPrinters.h"
#include "platform/Worker.h"
#include "platform/Printers.h"
#include "platform/Screen.h"
#include "reports/Imprimir.h"
#include "tests/common/espanol.h"
#include "tests/common/lector.h"
#include "tests/common/planificador.h"
#include "tests/common/relevo.h"
#include "windows/DesignWindow.h"
#include "tests/platform_fakes/Fakes.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>
#include <QToolButton>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using windows::DesignKind;

namespace {

// The shutdown() calls of the process while a test notes them: the peer of
// each socket shut ("" for a descriptor that is no connected socket).
std::mutex cierres_m;
std::vector<std::string>* cierres = nullptr;

std::string Par_De(int fd) {
    sockaddr_storage a{};
    socklen_t n = sizeof a;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&a), &n) != 0 || a.ss_family != AF_INET)
        return {};
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(&a);
    char ip[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &v4->sin_addr, ip, sizeof ip);
    return std::string(ip) + ":" + std::to_string(ntohs(v4->sin_port));
}

// Notes the process's shutdown() calls while it lives.
class Anotar_Cierres {
public:
    explicit Anotar_Cierres(std::vector<std::string>& v) {
        std::lock_guard<std::mutex> l(cierres_m);
        cierres = &v;
    }
    ~Anotar_Cierres() {
        std::lock_guard<std::mutex> l(cierres_m);
        cierres = nullptr;
    }
};

}  // namespace

extern "C" int shutdown(int fd, int how) noexcept {
    using Real = int (*)(int, int);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "shutdown"));
    {
        std::lock_guard<std::mutex> l(cierres_m);
        if (cierres) cierres->push_back(Par_De(fd));
    }
    return real(fd, how);
}

namespace {

// A design window with the result boxes, caption, notice and options that
// the reports read, and the steps the frame runs.
class VentanaInforme : public windows::DesignWindow {
public:
    VentanaInforme(windows::FrameHooks& hooks, DesignKind kind) : DesignWindow(hooks), kind_(kind) {
        setFixedSize(300, 200);
        auto caja = [this](const char* n, const char* t) {
            auto* e = new platform::ReadOnlyBox(this);
            e->setObjectName(n);
            e->setText(QString::fromUtf8(t));
            return e;
        };
        auto* tipo = new QLabel(QStringLiteral("Refuerzo tipo VORLANT 20 - Núm. capas:  1"), this);
        tipo->setObjectName("LB_TIPO");
        if (kind == DesignKind::Flexion || kind == DesignKind::FlexionT) {
            TX_MU = caja("TX_MU", "312,4");
            for (const char* n : {"TX_MUSR", "TX_EPS0", "TX_MRB", "TX_MLIMCR", "TX_FN", "TX_EPSC",
                                  "TX_EPSSI", "TX_EPSSS", "TX_EPSR"})
                caja(n, "1,00");
            caja("TX_PIVOTE", "B");
            auto* info = new platform::NoticeLabel(this);
            info->setObjectName("LB_INFO");
        } else if (kind == DesignKind::Confina) {
            auto* s = new QComboBox(this);
            s->setObjectName("CO_SECCION");
            s->addItems({"CIRCULAR", "CUADRADA", "RECTANGULAR"});
            for (const char* n : {"TX_WC", "TX_WR", "TX_WWD", "TX_EPS0", "TX_EPSR", "TX_SIGMAR",
                                  "TX_TENSCONF", "TX_RESU"})
                caja(n, "0,50");
        } else {
            for (const char* n : {"OP_V20", "OP_V30", "OP_VMM"}) {
                auto* o = new QRadioButton(this);
                o->setObjectName(n);
            }
            findChild<QRadioButton*>("OP_V20")->setChecked(true);
        }
    }
    DesignKind kind() const override { return kind_; }
    // Its snapshot, from the boxes it made.
    Imprimir::Foto Foto_Informe() const override {
        auto t = [this](const char* n) {
            const auto* e = findChild<QLineEdit*>(QString::fromLatin1(n));
            return e ? e->text().toStdString() : std::string();
        };
        const std::string tipo = findChild<QLabel*>("LB_TIPO")->text().toStdString();
        if (kind_ == DesignKind::Flexion || kind_ == DesignKind::FlexionT) {
            Imprimir::Foto_Flexion f;
            f.Tipo = kind_ == DesignKind::FlexionT ? 2 : 1;
            f.TX_MU = t("TX_MU"); f.TX_MUSR = t("TX_MUSR"); f.TX_EPS0 = t("TX_EPS0");
            f.TX_MRB = t("TX_MRB"); f.TX_MLIMCR = t("TX_MLIMCR"); f.TX_PIVOTE = t("TX_PIVOTE");
            f.TX_FN = t("TX_FN"); f.TX_EPSC = t("TX_EPSC"); f.TX_EPSSI = t("TX_EPSSI");
            f.TX_EPSSS = t("TX_EPSSS"); f.TX_EPSR = t("TX_EPSR");
            f.LB_TIPO = tipo;
            const auto* info = findChild<QLabel*>("LB_INFO");
            f.LB_INFO_Visible = !info->isHidden();
            f.LB_INFO = info->text().toStdString();
            return f;
        }
        if (kind_ == DesignKind::Confina) {
            Imprimir::Foto_Confina f;
            f.CO_SECCION = findChild<QComboBox*>("CO_SECCION")->currentIndex();
            f.TX_WC = t("TX_WC"); f.TX_WR = t("TX_WR"); f.TX_WWD = t("TX_WWD");
            f.TX_EPS0 = t("TX_EPS0"); f.TX_EPSR = t("TX_EPSR"); f.TX_SIGMAR = t("TX_SIGMAR");
            f.TX_TENSCONF = t("TX_TENSCONF"); f.TX_RESU = t("TX_RESU");
            f.LB_TIPO = tipo;
            return f;
        }
        Imprimir::Foto_Carac f;
        f.OP_V20 = findChild<QRadioButton*>("OP_V20")->isChecked();
        f.OP_V30 = findChild<QRadioButton*>("OP_V30")->isChecked();
        f.OP_VMM = findChild<QRadioButton*>("OP_VMM")->isChecked();
        return f;
    }
    void Form_Load() override { windows::Bandera_Abierto(kind_) = true; }
    void Form_Activate() override {}
    bool Form_Unload() override {
        windows::Bandera_Abierto(kind_) = false;
        General::Caso.Calculado = false;
        return true;
    }
    QLineEdit* TX_MU = nullptr;

private:
    DesignKind kind_;
};

int Paginas(const QString& pdf) {
    QProcess p;
    p.start("pdfinfo", {pdf});
    p.waitForFinished(30000);
    const auto m = QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

constexpr DesignKind kTodas[] = {DesignKind::Flexion, DesignKind::FlexionT, DesignKind::Confina,
                                 DesignKind::Carac};

class Imprimir_Cmd : public Principal_Prueba {
protected:
    void SetUp() override {
        // Run again with KESTRAM_PRUEBA_ESPANOL (see CMakeLists.txt): the
        // process in the Spanish locale, where libcups translates its own
        // messages; the program's are the same.
        if (qEnvironmentVariableIsSet("KESTRAM_PRUEBA_ESPANOL")) {
            ASSERT_TRUE(prueba::Poner_Espanol()) << "es_ES.UTF-8 cannot be built here";
            espanol_ = true;
            ASSERT_EQ(std::string(cupsLangDefault()->language).substr(0, 2), "es");
        }
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        General::Caso = General::Datos{};
        for (DesignKind k : kTodas)
            Sustituir_Ventana(
                k, [k](windows::FrameHooks& h) { return new VentanaInforme(h, k); });
        Arrancar(true);
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override {
        Principal_Prueba::TearDown();
        QLocale::setDefault(QLocale::c());
        if (espanol_) prueba::Quitar_Espanol();
    }
    void Abrir(DesignKind k) {
        Abrir_Por_Menu(*principal, k);
        ASSERT_NE(principal->Ventana(), nullptr);
    }
    VentanaInforme* Ventana() const { return static_cast<VentanaInforme*>(principal->Ventana()); }

    platform::ScopedFakeFileDialogs dialogos;
    platform::ScopedFakePrinters impresoras;
    QTemporaryDir dir;
    bool espanol_ = false;
};

TEST_F(Imprimir_Cmd, EachWindowPrintsItsReportToThePdfFileChosen) {
    struct Caso {
        DesignKind kind;
        bool calculado;
        const char* nombre;
        int paginas;
    };
    for (const Caso& c : {Caso{DesignKind::Flexion, true, "flexion.pdf", 2},
                          Caso{DesignKind::FlexionT, true, "flexion_t.pdf", 2},
                          Caso{DesignKind::Confina, true, "confina.pdf", 1},
                          Caso{DesignKind::Carac, false, "caracteristicas.pdf", 1}}) {
        SCOPED_TRACE(c.nombre);
        Abrir(c.kind);
        General::Caso.Calculado = c.calculado;
        dialogos.fake.asked.clear();
        const QString ruta = dir.filePath(c.nombre);
        dialogos.fake.answers.push_back(ruta.toStdString());
        principal->mnuPrincipalImprimir->setEnabled(true);
        principal->mnuPrincipalImprimir->trigger();
        ASSERT_EQ(dialogos.fake.asked.size(), 1u);
        const platform::FileRequest& r = dialogos.fake.asked[0];
        EXPECT_EQ(r.kind, platform::FileRequest::Kind::Save);
        EXPECT_EQ(r.filter, "Documentos PDF|*.pdf");
        EXPECT_EQ(r.fileName, c.nombre);
        EXPECT_TRUE(r.confirmOverwrite);
        EXPECT_TRUE(mensajes.fake.shown.empty())
            << (mensajes.fake.shown.empty() ? "" : mensajes.fake.shown[0].text);
        EXPECT_EQ(Paginas(ruta), c.paginas);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(Imprimir_Cmd, RefusalsAndCancelPrintNothing) {
    // Not calculated: the notice; a flexure panel showing "---": the refusal;
    // a cancelled file name: nothing at all.
    Abrir(DesignKind::Flexion);
    General::Caso.Calculado = false;
    principal->mnuPrincipalImprimir_Click();
    ASSERT_EQ(mensajes.fake.shown.size(), 1u);
    EXPECT_EQ(mensajes.fake.shown[0].text, kAvisoNoCalculado);
    EXPECT_EQ(mensajes.fake.shown[0].icon, platform::Icon::Information);
    EXPECT_TRUE(dialogos.fake.asked.empty());

    mensajes.fake.clear();
    General::Caso.Calculado = true;
    Ventana()->TX_MU->setText("---");
    principal->mnuPrincipalImprimir_Click();
    ASSERT_EQ(mensajes.fake.shown.size(), 1u);
    EXPECT_EQ(mensajes.fake.shown[0].text, Imprimir::Texto_Rehusado);
    EXPECT_EQ(mensajes.fake.shown[0].icon, platform::Icon::Information);
    EXPECT_TRUE(dialogos.fake.asked.empty());

    mensajes.fake.clear();
    Ventana()->TX_MU->setText("312,4");
    dialogos.fake.answers.push_back(std::nullopt);
    principal->mnuPrincipalImprimir_Click();
    EXPECT_EQ(dialogos.fake.asked.size(), 1u);
    EXPECT_TRUE(mensajes.fake.shown.empty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    // No window open: nothing.
    principal->Cerrar_Ventanas();
    principal->mnuPrincipalImprimir_Click();
    EXPECT_TRUE(mensajes.fake.shown.empty());
    EXPECT_EQ(dialogos.fake.asked.size(), 1u);
}

// The PDF's file dialog opens where Open and Save do: in the folder of the
// case's file, proposing the case's own name; while the case has no file,
// where the toolkit chooses, with the report's name.
TEST_F(Imprimir_Cmd, ThePdfDialogOpensInTheFolderOfTheCasesFile) {
    struct Caso {
        DesignKind kind;
        const char* fichero;
        bool sin_nombre;
        const char* carpeta;
        const char* propuesto;
    };
    for (const Caso& k : {Caso{DesignKind::Confina, "casos/col.krc", false, "casos", "col.pdf"},
                          Caso{DesignKind::Confina, "casos/col.krc", true, "", "confina.pdf"},
                          Caso{DesignKind::Flexion, "viga12.krf", false, ".", "viga12.pdf"},
                          Caso{DesignKind::FlexionT, "a/viga.t.KRF", false, "a", "viga.t.pdf"}}) {
        SCOPED_TRACE(k.propuesto);
        Abrir(k.kind);
        auto& c = General::Caso;
        c.Calculado = true;
        c.Nombre_Fichero = dir.filePath(k.fichero).toStdString();
        c.Sin_Nombre = k.sin_nombre;
        dialogos.fake.asked.clear();
        principal->mnuPrincipalImprimir_Click();  // the dialog is cancelled
        ASSERT_EQ(dialogos.fake.asked.size(), 1u);
        EXPECT_EQ(dialogos.fake.asked[0].folder,
                  *k.carpeta ? QDir::cleanPath(dir.filePath(k.carpeta)).toStdString() : "");
        EXPECT_EQ(dialogos.fake.asked[0].fileName, k.propuesto);
        EXPECT_TRUE(mensajes.fake.shown.empty());
    }
}

// Records whether the hourglass was on when a message was shown.
struct MensajesReloj : platform::FakeMessages {
    platform::Answer show(const platform::Message& m) override {
        reloj.push_back(QApplication::overrideCursor() != nullptr);
        return FakeMessages::show(m);
    }
    std::vector<bool> reloj;
};

TEST_F(Imprimir_Cmd, CharacteristicsComeFirstAndNeedNoCalculation) {
    Abrir(DesignKind::Carac);
    General::Caso.Flexion_Abierto = true;  // a stale flag further down the order
    General::Caso.Calculado = false;
    const QString ruta = dir.filePath("c.pdf");
    dialogos.fake.answers.push_back(ruta.toStdString());
    principal->mnuPrincipalImprimir_Click();
    EXPECT_TRUE(mensajes.fake.shown.empty());
    ASSERT_EQ(dialogos.fake.asked.size(), 1u);
    EXPECT_EQ(dialogos.fake.asked[0].fileName, "caracteristicas.pdf");
    EXPECT_EQ(Paginas(ruta), 1);
    General::Caso.Flexion_Abierto = false;
}

TEST_F(Imprimir_Cmd, AFailedPrintGivesOneMessageAndChangesNothing) {
    MensajesReloj reloj;
    platform::setMessages(&reloj);
    struct Devolver {
        platform::FakeMessages* f;
        ~Devolver() { platform::setMessages(f); }
    } devolver{&mensajes.fake};
    Abrir(DesignKind::Confina);
    auto& c = General::Caso;
    c.Calculado = true;
    c.Modificado = true;
    c.Guardado = false;
    const std::string ruta = dir.filePath("no/existe/confina.pdf").toStdString();
    dialogos.fake.answers.push_back(ruta);
    principal->mnuPrincipalImprimir_Click();
    ASSERT_EQ(reloj.shown.size(), 1u);
    const platform::Message& m = reloj.shown[0];
    EXPECT_EQ(m.icon, platform::Icon::Exclamation);
    EXPECT_EQ(m.text.rfind("No se ha podido imprimir el informe.\n", 0), 0u) << m.text;
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(c.Calculado);
    EXPECT_TRUE(c.Modificado);
    EXPECT_FALSE(c.Guardado);
    EXPECT_TRUE(c.Confina_Abierto);

    // A listed printer that cannot be opened: the same single message.
    reloj.clear();
    impresoras.fake.list = {"Oficina"};
    impresoras.fake.defaultPrinter = "Oficina";
    principal->mnuPrincipalImprimir_Click();
    ASSERT_EQ(reloj.shown.size(), 1u);
    EXPECT_EQ(reloj.shown[0].icon, platform::Icon::Exclamation);
    EXPECT_EQ(dialogos.fake.asked.size(), 1u);  // no file name for a printer
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(reloj.reloj, (std::vector<bool>{false, false}));  // never over a message
}

// The real windows, calculated, in an active frame.
class Imprimir_Real : public Marco_Real {
protected:
    platform::ScopedFakePrinters impresoras;  // none: "Archivo PDF"
};

// A new value typed into a field and not left makes the results stale for
// Ctrl+I and for the toolbar's button, as leaving the field would: the
// notice, and no report of values the window no longer shows. The same field
// holding the focus unchanged prints.
TEST_F(Imprimir_Real, ATextTypedButNotLeftIsNotPrinted) {
    struct Ventana {
        DesignKind kind;
        const char* campo;
    };
    const Ventana ventanas[] = {{DesignKind::Flexion, "TX_CANTO"},
                                {DesignKind::FlexionT, "TX_CANTO"},
                                {DesignKind::Confina, "TX_DIAM"}};
    principal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
    auto* boton = qobject_cast<QToolButton*>(
        principal->TB_BARRA->widgetForAction(principal->TB_BARRA->Boton_Clave("Imprimir")));
    ASSERT_TRUE(boton);
    mensajes.fake.defaultYesNo = platform::Answer::No;  // the closes between cases
    for (const Ventana& v : ventanas) {
        for (const bool por_barra : {false, true}) {
            SCOPED_TRACE(std::string(v.campo) + (por_barra ? " barra" : " Ctrl+I"));
            Abrir_Por_Menu(*principal, v.kind);
            windows::DesignWindow* w = principal->Ventana();
            ASSERT_TRUE(w);
            QTest::mouseClick(w->findChild<QPushButton*>("CM_CALCULAR"), Qt::LeftButton);
            ASSERT_TRUE(General::Caso.Calculado);
            auto* campo = w->findChild<QLineEdit*>(v.campo);
            ASSERT_TRUE(campo);
            campo->setFocus(Qt::TabFocusReason);
            platform::settle();
            ASSERT_EQ(QApplication::focusWidget(), campo);
            auto imprimir = [&] {
                mensajes.fake.clear();
                dialogos.fake.asked.clear();
                if (por_barra)
                    QTest::mouseClick(boton, Qt::LeftButton);
                else
                    QTest::keyClick(campo, Qt::Key_I, Qt::ControlModifier);
                platform::settle();
            };

            imprimir();  // unchanged: on to the PDF's name (cancelled here)
            EXPECT_TRUE(mensajes.fake.shown.empty());
            EXPECT_EQ(dialogos.fake.asked.size(), 1u);

            campo->selectAll();
            QTest::keyClicks(campo, "0,7");
            imprimir();
            ASSERT_EQ(mensajes.fake.shown.size(), 1u);
            EXPECT_EQ(mensajes.fake.shown[0].text, kAvisoNoCalculado);
            EXPECT_EQ(mensajes.fake.shown[0].icon, platform::Icon::Information);
            EXPECT_TRUE(dialogos.fake.asked.empty());
            EXPECT_EQ(QApplication::focusWidget(), campo);  // still being typed
            EXPECT_EQ(campo->text(), "0,7");
        }
    }
}

TEST_F(Imprimir_Cmd, PrinterDialogListsPreselectsAndSelects) {
    struct Caso {
        std::vector<std::string> sistema;
        std::string defecto;
        std::vector<std::string> items;
        int preseleccion;
    };
    for (const Caso& c :
         {Caso{{}, "", {"Archivo PDF"}, 0},
          Caso{{"Oficina"}, "Oficina", {"Oficina", "Archivo PDF"}, 0},
          Caso{{"A", "B", "C"}, "B", {"A", "B", "C", "Archivo PDF"}, 1}}) {
        SCOPED_TRACE(c.items.size());
        impresoras.fake.list = c.sistema;
        impresoras.fake.defaultPrinter = c.defecto;
        platform::setCurrentPrinter({});
        platform::ScopedModalScript guion;
        const int elegido = static_cast<int>(c.items.size()) - 1;
        guion.push([&](QDialog& d) {
            auto& f = static_cast<FM_CONFIG_IMPR&>(d);
            EXPECT_EQ(f.windowTitle(), "Selección de impresora");
            ASSERT_EQ(f.CO_IMPRESORA->count(), static_cast<int>(c.items.size()));
            for (int i = 0; i < f.CO_IMPRESORA->count(); ++i)
                EXPECT_EQ(f.CO_IMPRESORA->itemText(i).toStdString(), c.items[i]);
            EXPECT_EQ(f.CO_IMPRESORA->currentIndex(), c.preseleccion);
            EXPECT_TRUE(f.CO_IMPRESORA->isEnabled());
            EXPECT_FALSE(f.CO_IMPRESORA->isEditable());
            EXPECT_EQ(Nombre_Leido(f.CO_IMPRESORA), "Seleccione impresora por defecto");
            const QByteArray copia = qgetenv("KESTRAM_INFORMES");
            if (!copia.isEmpty())
                f.grab().save(QString::fromLocal8Bit(copia) + QStringLiteral("/config_impr_%1.png").arg(c.items.size()));
            // Selecting the preselected one keeps the printer; the dialog stays.
            f.CM_SELECCIONAR->click();
            EXPECT_EQ(platform::currentPrinter(), c.items[c.preseleccion]);
            f.CO_IMPRESORA->setCurrentIndex(elegido);
            f.CM_SELECCIONAR->click();
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(platform::currentPrinter(), c.items[elegido]);
            f.CM_SALIR->click();
            EXPECT_FALSE(f.isVisible());
        });
        guion.push([&](QDialog& d) {
            auto& f = static_cast<FM_CONFIG_IMPR&>(d);
            EXPECT_EQ(f.CO_IMPRESORA->currentIndex(), elegido);  // the one just chosen
            f.CM_SALIR->click();
        });
        principal->mnuPrincipalConfigurar_Click();
        principal->mnuPrincipalConfigurar_Click();
        EXPECT_TRUE(guion.steps.empty());
    }
}

// ---- On a real scheduler ------------------------------------------------

// The program's printing service on the test's scheduler, bounded at 1 s,
// noting whether the hourglass was on at each exchange.
struct Impresoras_Espia : platform::PrinterService {
    platform::PrinterListing listPrinters() override {
        Anotar();
        return real.listPrinters();
    }
    std::optional<platform::PrintFailure> a4Margins(const std::string& p,
                                                    platform::PageMargins& m) override {
        Anotar();
        return real.a4Margins(p, m);
    }
    platform::PrintOutcome submitPdf(const std::string& p, const std::string& f,
                                     const std::string& t) override {
        Anotar();
        if (antes_de_enviar) antes_de_enviar();
        return real.submitPdf(p, f, t);
    }
    void beginCommand() override { real.beginCommand(); }
    void endCommand() override { real.endCommand(); }
    void Anotar() {
        ++llamadas;
        if (!QApplication::overrideCursor()) ++sin_reloj;
    }
    platform::CupsPrinterService real{1000};
    std::function<void()> antes_de_enviar;
    int llamadas = 0;
    int sin_reloj = 0;
};

constexpr const char* kTituloRect = "REFUERZO A FLEXION EN SECCIONES RECTANGULARES";

// The printing system's failures, as the user reads them in every locale.
const std::string kNoResponde = "El sistema de impresión no responde.";
const std::string kComunicacionPerdida =
    "Se ha perdido la comunicación con el sistema de impresión.";
const std::string kCifradoFallido =
    "El sistema de impresión pide una conexión cifrada que no se ha podido establecer.";

// The short bound most scheduler tests set, and what a command may take past
// its bound on a machine with every core busy.
constexpr int kLimiteCorto = 3000;
constexpr int kMargen = 1500;

class Imprimir_Cups : public Imprimir_Cmd {
protected:
    void SetUp() override {
        Imprimir_Cmd::SetUp();
        ASSERT_TRUE(cups.Arrancar()) << cups.Fallo();
        antes_ = platform::setPrinters(&espia);
    }
    void TearDown() override {
        if (relevo) {
            cupsSetServer(cups.Socket().toLocal8Bit().constData());
            ippSetPort(puerto_);
            relevo.reset();
        }
        platform::setPrinters(antes_);
        Imprimir_Cmd::TearDown();
    }
    // From here on the program reaches the scheduler over the network,
    // through a relay.
    prueba::Relevo& Por_Relevo() {
        if (!relevo) puerto_ = ippPort();
        relevo.emplace(cups.Socket().toStdString());
        EXPECT_TRUE(relevo->Arrancar());
        cupsSetServer(relevo->Servidor().c_str());
        return *relevo;
    }
    // Ctrl+I on a calculated case of this kind (by default the rectangular
    // one, or the window open); the time it took, in ms.
    qint64 Imprimir(std::optional<DesignKind> kind = std::nullopt) {
        if (kind && (!principal->Ventana() || principal->Ventana()->kind() != *kind))
            Abrir_Por_Menu(*principal, *kind);
        if (!principal->Ventana()) Abrir_Por_Menu(*principal, DesignKind::Flexion);
        General::Caso.Calculado = true;
        mensajes.fake.clear();
        QElapsedTimer t;
        t.start();
        principal->mnuPrincipalImprimir_Click();
        return t.elapsed();
    }
    std::string Mensaje() const {
        return mensajes.fake.shown.empty() ? std::string() : mensajes.fake.shown[0].text;
    }
    // Ctrl+I with a chosen printer, then the printer dialog left with Salir:
    // each within `limite` ms, with the failure `razon` and no file asked for.
    void Falla_Imprimir_Y_Dialogo(qint64 limite, const std::string& razon) {
        platform::setCurrentPrinter("Cualquiera");
        EXPECT_LT(Imprimir(), limite);
        EXPECT_EQ(Mensaje(), std::string("No se ha podido imprimir el informe.\n") + razon);
        EXPECT_TRUE(dialogos.fake.asked.empty());
        platform::ScopedModalScript guion;
        guion.push([](QDialog& d) { static_cast<FM_CONFIG_IMPR&>(d).CM_SALIR->click(); });
        mensajes.fake.clear();
        QElapsedTimer t;
        t.start();
        principal->mnuPrincipalConfigurar_Click();
        EXPECT_LT(t.elapsed(), limite);
        EXPECT_EQ(Mensaje(), std::string("No se ha podido leer la lista de impresoras.\n") + razon);
    }
    // The printer dialog opened and left with Salir, after `mirar` has
    // looked at it.
    void Dialogo(const std::function<void(FM_CONFIG_IMPR&)>& mirar) {
        platform::ScopedModalScript guion;
        guion.push([&](QDialog& d) {
            auto& f = static_cast<FM_CONFIG_IMPR&>(d);
            mirar(f);
            f.CM_SALIR->click();
        });
        principal->mnuPrincipalConfigurar_Click();
        EXPECT_TRUE(guion.steps.empty()) << "the dialog did not open";
    }
    // The scheduler's newest job; id 0 when it has none.
    prueba::Planificador::Trabajo Ultimo_Trabajo() {
        const auto v = cups.Trabajos();
        const auto it = std::max_element(v.begin(), v.end(),
                                         [](const auto& a, const auto& b) { return a.id < b.id; });
        return it == v.end() ? prueba::Planificador::Trabajo{} : *it;
    }
    std::string Ppd(const char* nombre, double izq, double sup) {
        return cups.Ppd(nombre, izq, sup, izq, sup).toStdString();
    }

    prueba::Planificador cups;
    std::optional<prueba::Relevo> relevo;
    Impresoras_Espia espia;
    platform::PrinterService* antes_ = nullptr;
    int puerto_ = 0;
};

// Each report goes to the chosen queue as one named job, A4 portrait at its
// natural size, its page coordinates starting at the printable area the
// queue reports: the whole sheet on a queue that reports none (its data come
// back unchanged), the PPD's area on the others, also where the queue
// defaults to landscape.
TEST_F(Imprimir_Cups, EachQueueGetsTheReportA4PortraitFromItsPrintableArea) {
    const QString plena = cups.Salida("plena.pdf");
    ASSERT_TRUE(cups.Cola("Plena", "guardar:" + plena, {"-m", "raw"})) << cups.Fallo();
    const QString margenes = cups.Salida("margenes.pdf");
    ASSERT_TRUE(cups.Cola("Margenes", "file://" + margenes,
                          {"-P", QString::fromStdString(Ppd("margenes", 1.0, 0.5))}))
        << cups.Fallo();
    const QString apaisada = cups.Salida("apaisada.pdf");
    ASSERT_TRUE(cups.Cola("Apaisada", "file://" + apaisada,
                          {"-P", QString::fromStdString(Ppd("apaisada", 1.0, 0.5)), "-o",
                           "orientation-requested-default=4"}))
        << cups.Fallo();
    ASSERT_TRUE(cups.Orden("/usr/sbin/lpadmin", {"-d", "Plena"})) << cups.Fallo();

    struct Caso {
        const char* cola;  // "": the system's default
        QString salida;
        double x, y;       // the title on the sheet, cm
    };
    for (const Caso& k : {Caso{"", plena, 2.0, 2.0}, Caso{"Margenes", margenes, 3.0, 2.5},
                          Caso{"Apaisada", apaisada, 3.0, 2.5}}) {
        SCOPED_TRACE(k.salida.toStdString());
        if (*k.cola) platform::setCurrentPrinter(k.cola);
        espia.llamadas = espia.sin_reloj = 0;
        Imprimir();
        EXPECT_TRUE(mensajes.fake.shown.empty()) << Mensaje();
        EXPECT_GE(espia.llamadas, 2);
        EXPECT_EQ(espia.sin_reloj, 0);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(dialogos.fake.asked.empty());
        ASSERT_TRUE(cups.Esperar_Salida(k.salida)) << "nothing printed";
        const QByteArray copia = qgetenv("KESTRAM_INFORMES");
        if (!copia.isEmpty())
            QFile::copy(k.salida, QString::fromLocal8Bit(copia) + "/cola_" + QFileInfo(k.salida).fileName());

        EXPECT_EQ(Paginas(k.salida), 2);
        const QString info = QString::fromUtf8([&] {
            QProcess p;
            p.start("pdfinfo", {"-f", "1", "-l", "2", k.salida});
            p.waitForFinished(30000);
            return p.readAllStandardOutput();
        }());
        for (int pagina : {1, 2})
            EXPECT_TRUE(info.contains(QRegularExpression(
                QStringLiteral("Page +%1 size: +59[45](\\.\\d+)? x 84[12](\\.\\d+)?").arg(pagina))))
                << info.toStdString();
        EXPECT_FALSE(info.contains(QRegularExpression("Page +\\d rot: +[1-9]"))) << info.toStdString();
        const auto palabras = prueba::Palabras(k.salida);
        const auto titulo = prueba::Buscar(palabras, "REFUERZO", 1);
        ASSERT_TRUE(titulo);
        EXPECT_NEAR(titulo->x, k.x, 0.03);
        EXPECT_NEAR(titulo->y, k.y, 0.03);
        EXPECT_TRUE(prueba::Buscar(palabras, "312,4"));
        EXPECT_TRUE(prueba::Buscar(palabras, "Página", 2));
    }
    // The data the scheduler received are the program's PDF, titled.
    EXPECT_TRUE(prueba::Ejecutar("pdfinfo", {plena}).contains(QString("Title:           ") + kTituloRect));
    const auto trabajos = cups.Trabajos();
    ASSERT_EQ(trabajos.size(), 3u);
    for (const auto& t : trabajos) EXPECT_EQ(t.titulo, kTituloRect) << t.cola;
}

// What the printing system does not take is reported with its reason, and
// nothing is printed anywhere; no wait lasts past the bound (1 s here).
TEST_F(Imprimir_Cups, AJobNotTakenGivesOneMessageAndPrintsNowhere) {
    const QString defecto = cups.Salida("defecto.pdf");
    ASSERT_TRUE(cups.Cola("Defecto", "guardar:" + defecto, {"-m", "raw"})) << cups.Fallo();
    ASSERT_TRUE(cups.Cola("Rechaza", "guardar:" + cups.Salida("rechaza.pdf"), {"-m", "raw"}));
    ASSERT_TRUE(cups.Cola("Quitada", "guardar:" + cups.Salida("quitada.pdf"), {"-m", "raw"}));
    ASSERT_TRUE(cups.Orden("/usr/sbin/lpadmin", {"-d", "Defecto"}));
    ASSERT_TRUE(cups.Orden("/usr/sbin/cupsreject", {"Rechaza"}));
    Abrir(DesignKind::Flexion);

    struct Caso {
        const char* nombre;
        std::function<void()> preparar, despues;
        std::string motivo;
    };
    const Caso casos[] = {
        {"refusing", [] { platform::setCurrentPrinter("Rechaza"); }, {},
         "La impresora «Rechaza» no acepta trabajos."},
        {"removed",
         [&] {
             platform::setCurrentPrinter("Quitada");
             ASSERT_TRUE(cups.Orden("/usr/sbin/lpadmin", {"-x", "Quitada"}));
         },
         {}, "La impresora «Quitada» no está disponible."},
        {"silent, none chosen",
         [&] {
             platform::setCurrentPrinter({});
             cups.Pausar();
         },
         [&] { cups.Seguir(); }, kNoResponde},
        {"silent, chosen", [&] {
             platform::setCurrentPrinter("Defecto");
             cups.Pausar();
         },
         [&] { cups.Seguir(); }, kNoResponde},
        {"silent while the job is sent",
         [&] {
             platform::setCurrentPrinter("Defecto");
             espia.antes_de_enviar = [&] { cups.Pausar(); };
         },
         [&] {
             espia.antes_de_enviar = {};
             cups.Seguir();
         },
         kNoResponde},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        k.preparar();
        espia.sin_reloj = 0;
        const qint64 ms = Imprimir();
        if (k.despues) k.despues();
        EXPECT_LT(ms, 4000);
        ASSERT_EQ(mensajes.fake.shown.size(), 1u);
        EXPECT_EQ(Mensaje(), "No se ha podido imprimir el informe.\n" + k.motivo);
        EXPECT_EQ(mensajes.fake.shown[0].icon, platform::Icon::Exclamation);
        EXPECT_EQ(espia.sin_reloj, 0);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // Nothing reached any queue, and the scheduler still answers.
    for (const auto& t : cups.Esperar_Trabajos())
        EXPECT_NE(t.estado, IPP_JSTATE_COMPLETED) << t.cola << " " << t.titulo;
    EXPECT_FALSE(QFileInfo::exists(defecto));
    platform::setCurrentPrinter("Defecto");
    Imprimir();
    EXPECT_TRUE(mensajes.fake.shown.empty()) << Mensaje();
    EXPECT_TRUE(cups.Esperar_Salida(defecto));
}

// A queue whose backend fails has accepted the job: the print counts as
// done, and the scheduler keeps the job to try it again.
TEST_F(Imprimir_Cups, AFailingBackendKeepsTheAcceptedJob) {
    ASSERT_TRUE(cups.Cola("Falla", "fallar:", {"-m", "raw", "-o", "printer-error-policy=retry-job"}))
        << cups.Fallo();
    platform::setCurrentPrinter("Falla");
    Imprimir();
    EXPECT_TRUE(mensajes.fake.shown.empty()) << Mensaje();
    // Held for the next try once the backend has failed.
    std::vector<prueba::Planificador::Trabajo> trabajos;
    prueba::Sondear(15000, [&] {
        trabajos = cups.Trabajos();
        return trabajos.size() == 1 && trabajos[0].estado == IPP_JSTATE_HELD;
    });
    ASSERT_EQ(trabajos.size(), 1u);
    EXPECT_EQ(trabajos[0].titulo, kTituloRect);
    EXPECT_EQ(trabajos[0].estado, IPP_JSTATE_HELD);
}

// The dialog lists the scheduler's queues, preselects its default and
// selects the printer whose name it shows, whatever the system lists
// meanwhile. A scheduler that does not answer: the message, then the dialog
// with "Archivo PDF", all within the bound and under the hourglass.
TEST_F(Imprimir_Cups, PrinterDialogSelectsTheQueueItShows) {
    for (const char* q : {"B", "C"})
        ASSERT_TRUE(cups.Cola(q, "guardar:" + cups.Salida(q), {"-m", "raw"})) << cups.Fallo();
    ASSERT_TRUE(cups.Orden("/usr/sbin/lpadmin", {"-d", "C"}));
    platform::ScopedModalScript guion;
    guion.push([&](QDialog& d) {
        auto& f = static_cast<FM_CONFIG_IMPR&>(d);
        ASSERT_EQ(f.CO_IMPRESORA->count(), 3);
        EXPECT_EQ(f.CO_IMPRESORA->itemText(0), "B");
        EXPECT_EQ(f.CO_IMPRESORA->itemText(2), "Archivo PDF");
        EXPECT_EQ(f.CO_IMPRESORA->currentText(), "C");
        ASSERT_TRUE(cups.Cola("A", "guardar:" + cups.Salida("A"), {"-m", "raw"}));
        f.CM_SELECCIONAR->click();
        EXPECT_EQ(platform::currentPrinter(), "C");
        f.CO_IMPRESORA->setCurrentIndex(0);
        f.CM_SELECCIONAR->click();
        EXPECT_EQ(platform::currentPrinter(), "B");
        f.CM_SALIR->click();
    });
    principal->mnuPrincipalConfigurar_Click();
    EXPECT_TRUE(mensajes.fake.shown.empty()) << Mensaje();

    guion.push([&](QDialog& d) {
        auto& f = static_cast<FM_CONFIG_IMPR&>(d);
        ASSERT_EQ(f.CO_IMPRESORA->count(), 1);
        EXPECT_EQ(f.CO_IMPRESORA->itemText(0), "Archivo PDF");
        EXPECT_TRUE(f.CM_SELECCIONAR->isEnabled());
        f.CM_SALIR->click();
    });
    platform::setCurrentPrinter({});
    cups.Pausar();
    espia.sin_reloj = 0;
    QElapsedTimer t;
    t.start();
    principal->mnuPrincipalConfigurar_Click();
    const qint64 ms = t.elapsed();
    cups.Seguir();
    EXPECT_LT(ms, 4000);
    EXPECT_TRUE(guion.steps.empty());
    ASSERT_EQ(mensajes.fake.shown.size(), 1u);
    EXPECT_EQ(Mensaje(), std::string("No se ha podido leer la lista de impresoras.\n") +
                             kNoResponde);
    EXPECT_EQ(espia.sin_reloj, 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A queue that asks for a user name and password: the program has none to
// give and asks for none. The print fails at once, well within the bound,
// with the reason in Spanish, whether the scheduler is reached over the
// network or on its own socket; no job is left on the queue.
TEST_F(Imprimir_Cups, AQueueThatAsksForAPasswordFailsAtOnce) {
    ASSERT_TRUE(cups.Cola("Clave", "guardar:" + cups.Salida("clave.pdf"),
                          {"-m", "raw", "-o", "printer-op-policy=clave"}))
        << cups.Fallo();
    espia.real = platform::CupsPrinterService(3000);
    platform::setCurrentPrinter("Clave");
    struct Caso {
        const char* nombre;
        bool por_red;
        std::string motivo;
    };
    for (const Caso& k :
         {Caso{"socket", false, "La impresora «Clave» no admite trabajos de este usuario."},
          Caso{"network", true, "La impresora «Clave» pide un nombre de usuario y una contraseña."}}) {
        SCOPED_TRACE(k.nombre);
        if (k.por_red) Por_Relevo();
        const qint64 ms = Imprimir();
        EXPECT_LT(ms, 2000);
        ASSERT_EQ(mensajes.fake.shown.size(), 1u);
        EXPECT_EQ(Mensaje(), "No se ha podido imprimir el informe.\n" + k.motivo);
    }
    EXPECT_TRUE(cups.Esperar_Trabajos().empty());
    EXPECT_FALSE(QFileInfo::exists(cups.Salida("clave.pdf")));
}

// What the printing helper (imprimir_terminal.cpp) did with a terminal of
// its own: what its print returned, what it wrote on the terminal, how much
// of a line typed there beforehand it left unread, and how long the print
// took.
struct En_Terminal {
    bool acabo = false;
    std::string dicho;
    std::string pantalla;
    int sin_leer = -1;
    qint64 ms = -1;
};

// Runs the printing helper with these arguments in a child whose
// controlling terminal is a new pseudo-terminal (no echo, a line typed and
// waiting); kills it after `limite_ms`.
En_Terminal Con_Terminal(const std::vector<std::string>& argumentos, int limite_ms) {
    En_Terminal r;
    int tubo[2];
    if (pipe2(tubo, O_CLOEXEC) != 0) return r;
    termios modo{};
    modo.c_iflag = ICRNL;
    modo.c_oflag = OPOST | ONLCR;
    modo.c_cflag = CS8 | CREAD;
    modo.c_lflag = ICANON | ISIG;  // lines, no echo
    modo.c_cc[VMIN] = 1;
    modo.c_cc[VEOF] = 4;
    modo.c_cc[VINTR] = 3;
    cfsetispeed(&modo, B38400);
    cfsetospeed(&modo, B38400);
    std::vector<char*> argv{const_cast<char*>(KESTRAM_IMPRIMIR_TERMINAL)};
    for (const std::string& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int maestro = -1;
    const pid_t hijo = forkpty(&maestro, nullptr, &modo, nullptr);
    if (hijo < 0) return r;
    if (hijo == 0) {
        // Its report goes to descriptor 3.
        dup2(tubo[1], 3);
        execv(argv[0], argv.data());
        _exit(127);
    }
    ::close(tubo[1]);
    [[maybe_unused]] const ssize_t w = ::write(maestro, "secreto\n", 8);
    for (int fd : {maestro, tubo[0]}) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    QElapsedTimer t;
    t.start();
    std::string informe;
    bool fin = false;
    while (!fin && t.elapsed() < limite_ms) {
        pollfd fds[2] = {{maestro, POLLIN, 0}, {tubo[0], POLLIN, 0}};
        poll(fds, 2, 50);
        char b[4096];
        ssize_t n;
        while ((n = ::read(maestro, b, sizeof b)) > 0) r.pantalla.append(b, static_cast<std::size_t>(n));
        while ((n = ::read(tubo[0], b, sizeof b)) > 0) informe.append(b, static_cast<std::size_t>(n));
        fin = n == 0;
    }
    if (!fin) kill(hijo, SIGKILL);
    waitpid(hijo, nullptr, 0);
    ::close(maestro);
    ::close(tubo[0]);
    r.acabo = fin;
    const auto salto = informe.find('\n');
    if (fin && salto != std::string::npos) {
        std::sscanf(informe.c_str(), "%d %lld", &r.sin_leer, &r.ms);
        r.dicho = informe.substr(salto + 1);
    }
    return r;
}

// Started from a terminal, the program neither writes a prompt on it nor
// reads from it: a queue that asks for a password fails within the bound,
// with the Spanish reason, and the line typed on the terminal is still
// there.
TEST_F(Imprimir_Cups, APasswordIsNeverAskedOnTheTerminal) {
    ASSERT_TRUE(cups.Cola("Clave", "guardar:" + cups.Salida("clave.pdf"),
                          {"-m", "raw", "-o", "printer-op-policy=clave"}))
        << cups.Fallo();
    QTemporaryFile pdf;
    ASSERT_TRUE(pdf.open());
    pdf.write("%PDF-1.4\n%%EOF\n");
    pdf.close();
    Por_Relevo();
    const std::string ruta = QFile::encodeName(pdf.fileName()).toStdString();
    const En_Terminal r = Con_Terminal({relevo->Servidor(), "Clave", ruta}, 10000);
    ASSERT_TRUE(r.acabo) << "the print waited on the terminal: " << r.pantalla;
    EXPECT_EQ(r.pantalla, "");
    EXPECT_EQ(r.sin_leer, 8);
    EXPECT_LT(r.ms, 3000);
    EXPECT_EQ(r.dicho, "La impresora «Clave» pide un nombre de usuario y una contraseña.");
    EXPECT_TRUE(cups.Esperar_Trabajos().empty());
}

// A job whose document or answer is lost on the way. The document lost:
// one message within the bound, and the job cancelled, so that nothing of
// it prints later, also from a print server at network distance (each
// answer late: the reserve kept for the cancel holds its answer). The
// answer to the whole document lost: the program asks the scheduler on a
// fresh connection, and a job that holds the document counts as printed (a
// retry would print it twice). A queue that is stopped takes the job and
// keeps it: the user is told so, whether its answer came or not. A job
// someone else cancelled before its document was lost has not printed.
TEST_F(Imprimir_Cups, AJobNotTakenWholeWithinTheBoundIsCancelled) {
    using Retener = prueba::Relevo::Retener;
    ASSERT_TRUE(cups.Cola("Cola", "guardar:" + cups.Salida("cola.pdf"), {"-m", "raw"}))
        << cups.Fallo();
    ASSERT_TRUE(cups.Cola("Parada", "guardar:" + cups.Salida("parada.pdf"), {"-m", "raw"}));
    ASSERT_TRUE(cups.Orden("/usr/sbin/cupsdisable", {"Parada"})) << cups.Fallo();
    espia.real = platform::CupsPrinterService(kLimiteCorto);
    prueba::Relevo& red = Por_Relevo();
    const std::string fallo = std::string("No se ha podido imprimir el informe.\n") + kNoResponde;
    const std::string parada =
        "La impresora «Parada» está detenida: el informe queda en su cola hasta que se reanude.";
    // Someone else cancels the queue's jobs once the scheduler has made the
    // job, before the program has its answer.
    std::atomic<bool> otro_cancela{false};
    const QByteArray socket = cups.Socket().toLocal8Bit();
    red.Al_Trabajo = [&] {
        if (!otro_cancela) return;
        http_t* h = httpConnect2(socket.constData(), 0, nullptr, AF_UNSPEC,
                                 HTTP_ENCRYPTION_IF_REQUESTED, 1, 5000, nullptr);
        if (!h) return;
        cupsCancelJob2(h, "Cola", CUPS_JOBID_ALL, 0);
        httpClose(h);
    };
    struct Caso {
        const char* nombre;
        Retener retener;
        int retraso_ms;  // each answer this late
        const char* cola;
        ipp_jstate_t estado;  // the job's afterwards
        std::string mensaje;  // "": none
        bool cancelado = false;  // by someone else, first
    };
    const Caso casos[] = {
        {"document lost", Retener::Documento, 0, "Cola", IPP_JSTATE_CANCELED, fallo},
        {"document lost, each answer late", Retener::Documento, kLimiteCorto / 10, "Cola",
         IPP_JSTATE_CANCELED, fallo},
        {"document lost, the job cancelled by someone else", Retener::Documento, 0, "Cola",
         IPP_JSTATE_CANCELED, fallo, true},
        {"queue stopped", Retener::Nada, 0, "Parada", IPP_JSTATE_PENDING, parada},
        {"answer lost, queue stopped", Retener::Respuesta, 0, "Parada", IPP_JSTATE_PENDING, parada},
        {"answer lost", Retener::Respuesta, 0, "Cola", IPP_JSTATE_COMPLETED, ""},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        red.Poner_Retener(k.retener);
        red.Poner_Retraso(k.retraso_ms);
        otro_cancela = k.cancelado;
        platform::setCurrentPrinter(k.cola);
        const qint64 ms = Imprimir();
        otro_cancela = false;
        red.Poner_Retener(Retener::Nada);
        red.Poner_Retraso(0);
        EXPECT_LT(ms, kLimiteCorto + kMargen);
        // The newest job, this print's, once it has come to its state.
        prueba::Planificador::Trabajo t;
        prueba::Sondear(30000, [&] {
            t = Ultimo_Trabajo();
            return t.estado == k.estado;
        });
        EXPECT_EQ(t.cola, k.cola);
        EXPECT_EQ(t.estado, k.estado);
        EXPECT_EQ(Mensaje(), k.mensaje);
        EXPECT_LE(mensajes.fake.shown.size(), 1u);
        const QString salida = cups.Salida(QString::fromLatin1(k.cola).toLower() + ".pdf");
        if (k.estado == IPP_JSTATE_CANCELED) {
            EXPECT_FALSE(QFileInfo::exists(salida));
        } else {
            EXPECT_EQ(t.documentos, 1);
            if (k.estado == IPP_JSTATE_COMPLETED) {
                EXPECT_TRUE(cups.Esperar_Salida(salida));
            }
        }
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// The report is printed only where the printer's printable area holds all
// of it as it is laid out: nothing cut at the edges, no drawing squeezed
// out. Otherwise the message, and no job. A printer whose margins leave
// room prints as ever, a Letter printer too. A printer that offers A4 with
// and without borders is laid out on the bordered one, which it prints
// whole.
TEST_F(Imprimir_Cups, AReportIsPrintedOnlyWhereItFitsWhole) {
    struct Cola {
        const char* nombre;
        double izq, sup;
        bool con_a4, sin_borde;
    };
    for (const Cola& c : {Cola{"Ancha", 5.0, 5.0, true, false}, Cola{"Media", 1.5, 1.5, true, false},
                          Cola{"Baja", 0.5, 4.5, true, false}, Cola{"Carta", 0, 0, false, false},
                          Cola{"Doble", 5.0, 5.0, true, true}})
        ASSERT_TRUE(cups.Cola(c.nombre, "file://" + cups.Salida(QString(c.nombre) + ".pdf"),
                              {"-P", cups.Ppd(c.nombre, c.izq, c.sup, c.izq, c.sup, c.con_a4,
                                              c.sin_borde)}))
            << cups.Fallo();
    struct Caso {
        const char* cola;
        DesignKind kind;
        const char* area;  // the area the message gives; nullptr: printed
        int paginas;
    };
    const Caso casos[] = {
        {"Ancha", DesignKind::Flexion, "11,0 × 19,7", 0},
        {"Ancha", DesignKind::Confina, "11,0 × 19,7", 0},
        {"Ancha", DesignKind::Carac, "11,0 × 19,7", 0},
        {"Doble", DesignKind::Flexion, "11,0 × 19,7", 0},
        // Room enough across, but the column's drawing box is left with no
        // height; the flexure report keeps room for its own.
        {"Baja", DesignKind::Confina, "20,0 × 20,7", 0},
        {"Baja", DesignKind::Flexion, nullptr, 2},
        {"Media", DesignKind::Flexion, nullptr, 2},
        {"Media", DesignKind::Confina, nullptr, 1},
        {"Media", DesignKind::Carac, nullptr, 1},
        {"Carta", DesignKind::Flexion, nullptr, 2},
    };
    std::size_t trabajos = 0;
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.cola) + " " + std::to_string(static_cast<int>(k.kind)));
        platform::setCurrentPrinter(k.cola);
        const QString salida = cups.Salida(QString(k.cola) + ".pdf");
        QFile::remove(salida);
        Imprimir(k.kind);
        if (!k.area) {
            ++trabajos;
            EXPECT_TRUE(mensajes.fake.shown.empty()) << Mensaje();
            ASSERT_TRUE(cups.Esperar_Salida(salida));
            EXPECT_EQ(Paginas(salida), k.paginas);
        } else {
            ASSERT_EQ(mensajes.fake.shown.size(), 1u);
            EXPECT_EQ(Mensaje(), "No se ha podido imprimir el informe.\nEl informe no cabe en el "
                                 "área de impresión de la impresora «" +
                                     std::string(k.cola) + "» (" + k.area +
                                     " cm en A4): sus márgenes son demasiado anchos.");
            EXPECT_EQ(mensajes.fake.shown[0].icon, platform::Icon::Exclamation);
            EXPECT_FALSE(QFileInfo::exists(salida));
        }
        EXPECT_EQ(cups.Esperar_Trabajos().size(), trabajos);
    }
}

// A slow scheduler, each connection answering late: a command waits at
// most the bound in all, whatever the number of connections it needs (the
// listing, the printer's margins, the job), and then tells so once; no job
// with a document is left behind. One slow but within the bound prints.
TEST_F(Imprimir_Cups, APrintCommandWaitsAtMostTheBoundInAll) {
    const QString salida = cups.Salida("lenta.pdf");
    ASSERT_TRUE(cups.Cola("Lenta", "guardar:" + salida, {"-m", "raw"})) << cups.Fallo();
    ASSERT_TRUE(cups.Orden("/usr/sbin/lpadmin", {"-d", "Lenta"}));
    constexpr int kLimite = kLimiteCorto;
    espia.real = platform::CupsPrinterService(kLimite);
    prueba::Relevo& red = Por_Relevo();
    struct Caso {
        const char* nombre;
        int retraso_ms;
        bool elegida;
        bool imprime;
    };
    for (const Caso& k : {Caso{"none chosen", kLimite * 6 / 10, false, false},
                          Caso{"chosen", kLimite * 6 / 10, true, false},
                          Caso{"slow but in time", kLimite / 10, false, true}}) {
        SCOPED_TRACE(k.nombre);
        if (k.elegida)
            platform::setCurrentPrinter("Lenta");
        else
            platform::setCurrentPrinter({});
        red.Poner_Retraso(k.retraso_ms);
        const int antes = red.Conexiones();
        const qint64 ms = Imprimir();
        red.Poner_Retraso(0);
        if (k.imprime) {
            EXPECT_TRUE(mensajes.fake.shown.empty()) << Mensaje();
            EXPECT_TRUE(cups.Esperar_Salida(salida));
            EXPECT_EQ(red.Conexiones() - antes, 3);
        } else {
            EXPECT_LT(ms, kLimite + kMargen);
            EXPECT_GE(red.Conexiones() - antes, 2);
            ASSERT_EQ(mensajes.fake.shown.size(), 1u);
            EXPECT_EQ(Mensaje(), std::string("No se ha podido imprimir el informe.\n") +
                                     kNoResponde);
            for (const auto& t : cups.Esperar_Trabajos()) {
                EXPECT_NE(t.estado, IPP_JSTATE_COMPLETED);
                EXPECT_EQ(t.documentos, 0);
            }
            EXPECT_FALSE(QFileInfo::exists(salida));
        }
    }
}

// Answers that misbehave at one step of a print (through the relay), with
// two queues, the scheduler's default being the second: each print ends
// within the bound in all, on the clock, with the whole truth. An answer
// that trickles in ends at the bound like a silent one; the answer to the
// whole document trickling in is no failure once the scheduler, asked
// afresh, holds the document, and "may have been printed" when it cannot
// tell. A default the scheduler does not tell prints nowhere else. After a
// message no job of the print waits on a queue.
TEST_F(Imprimir_Cups, AnswersThatMisbehaveEndWithinTheBoundWithTheTruth) {
    using Falla = prueba::Relevo::Falla;
    ASSERT_TRUE(cups.Cola("Aaa", "guardar:" + cups.Salida("aaa.pdf"), {"-m", "raw"})) << cups.Fallo();
    ASSERT_TRUE(cups.Cola("Normal", "guardar:" + cups.Salida("normal.pdf"), {"-m", "raw"}));
    ASSERT_TRUE(cups.Orden("/usr/sbin/lpadmin", {"-d", "Normal"}));
    espia.real = platform::CupsPrinterService(kLimiteCorto);
    prueba::Relevo& red = Por_Relevo();
    constexpr int kListar = 0x4002, kDefecto = 0x4001, kAtributos = 0x000B, kCrear = 0x0005,
                  kDocumento = 0x0006, kEstado = 0x0009;
    const std::string fallo = "No se ha podido imprimir el informe.\n";
    struct Caso {
        const char* nombre;
        std::vector<int> ops;
        Falla falla;
        bool elegida;         // "Normal" chosen in the dialog
        std::string mensaje;  // "": printed on Normal
    };
    const Caso casos[] = {
        {"listing trickles", {kListar}, Falla::Goteo, false, fallo + kNoResponde},
        {"attributes trickle", {kAtributos}, Falla::Goteo, true, fallo + kNoResponde},
        {"document's answer trickles", {kDocumento}, Falla::Goteo, true, ""},
        {"document's answer and the job's state trickle", {kDocumento, kEstado}, Falla::Goteo, true,
         platform::kJobFateUnknownText},
        {"job's answer held", {kCrear}, Falla::Retener, true, fallo + kNoResponde},
        {"job's answer lost", {kCrear}, Falla::Cortar, true, fallo + kComunicacionPerdida},
        {"default garbled", {kDefecto}, Falla::Estropear, false, fallo + kComunicacionPerdida},
        {"default held", {kDefecto}, Falla::Retener, false, fallo + kNoResponde},
    };
    int impresos = 0;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        if (k.elegida)
            platform::setCurrentPrinter("Normal");
        else
            platform::setCurrentPrinter({});
        red.Poner_Falla(k.ops, k.falla);
        // While the print waits the event loop runs, and a frame command
        // asked meanwhile waits for the print to end.
        bool imprimiendo = true, orden_durante = false, orden_corrio = false, en_espera = false;
        QTimer::singleShot(300, principal.get(), [&] {
            en_espera = imprimiendo && platform::busy();
            platform::runWhenIdle(principal.get(), "prueba", [&] {
                orden_durante = imprimiendo;
                orden_corrio = true;
            });
        });
        const qint64 ms = Imprimir();
        imprimiendo = false;
        red.Quitar_Falla();
        EXPECT_LT(ms, kLimiteCorto + kMargen);
        EXPECT_EQ(Mensaje(), k.mensaje);
        if (k.mensaje.empty() || k.mensaje == platform::kJobFateUnknownText) ++impresos;
        EXPECT_TRUE(en_espera || ms < 600) << ms;
        QTRY_VERIFY_WITH_TIMEOUT(orden_corrio, 5000);
        EXPECT_FALSE(orden_durante);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // Each report sent whole printed once, on Normal; nothing is left
        // waiting.
        std::vector<prueba::Planificador::Trabajo> v;
        prueba::Sondear(30000, [&] {
            v = cups.Trabajos();
            return std::all_of(v.begin(), v.end(), [](const auto& t) {
                return t.estado == IPP_JSTATE_COMPLETED || t.estado == IPP_JSTATE_CANCELED;
            });
        });
        EXPECT_EQ(std::count_if(v.begin(), v.end(),
                                [](const auto& t) { return t.estado == IPP_JSTATE_COMPLETED; }),
                  impresos);
        for (const auto& t : v) {
            EXPECT_TRUE(t.estado == IPP_JSTATE_COMPLETED || t.estado == IPP_JSTATE_CANCELED)
                << t.id << " " << t.estado;
            if (t.estado == IPP_JSTATE_COMPLETED) {
                EXPECT_EQ(t.cola, "Normal");
            }
        }
        EXPECT_FALSE(QFileInfo::exists(cups.Salida("aaa.pdf")));
    }
}

// With no printer chosen the report goes where lp sends it, in every
// setting lp reads: LPDEST, else PRINTER (but "lp"), else the first
// "Default" line that names a queue in the user's lpoptions, then in the
// system's, before the scheduler's default. A variable set but empty, or a
// destination the scheduler does not have, is refused as lp refuses it, and
// nothing prints; the printer dialog then says so and preselects nothing.
// Each setting is first given to lp itself, whose choice the print must
// match.
TEST_F(Imprimir_Cups, TheUsersDefaultIsTakenAsLpTakesIt) {
    ASSERT_TRUE(cups.Cola("Aaa", "guardar:" + cups.Salida("aaa.pdf"), {"-m", "raw"})) << cups.Fallo();
    ASSERT_TRUE(cups.Cola("Normal", "guardar:" + cups.Salida("normal.pdf"), {"-m", "raw"}));
    ASSERT_TRUE(cups.Orden("/usr/sbin/lpadmin", {"-d", "Normal"}));
    const char* const nombres[] = {"LPDEST", "PRINTER", "HOME", "CUPS_SERVERROOT"};
    struct Devolver {
        std::vector<std::optional<QByteArray>> antes;
        const char* const* nombres;
        ~Devolver() {
            for (std::size_t i = 0; i < antes.size(); ++i)
                antes[i] ? qputenv(nombres[i], *antes[i]) : qunsetenv(nombres[i]);
        }
    } devolver{{}, nombres};
    for (const char* n : nombres)
        devolver.antes.push_back(qEnvironmentVariableIsSet(n) ? std::optional(qgetenv(n))
                                                               : std::nullopt);
    QTemporaryDir casa, sistema;  // the user's lpoptions, the system's
    ASSERT_TRUE(casa.isValid() && sistema.isValid() && QDir(casa.path()).mkpath(".cups"));
    qputenv("HOME", QFile::encodeName(casa.path()));
    qputenv("CUPS_SERVERROOT", QFile::encodeName(sistema.path()));
    const auto escribir = [](const QString& ruta, const char* texto) {
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto);
    };
    const auto poner = [](const char* nombre, const char* valor) {
        valor ? qputenv(nombre, valor) : qunsetenv(nombre);
    };
    QTemporaryFile papel;  // what lp is given, held so that it prints nothing
    ASSERT_TRUE(papel.open());
    papel.write("lp\n");
    papel.close();
    // The queue lp sends a job to in the environment in force; none when lp
    // refuses.
    const auto cola_de_lp = [&]() -> std::optional<std::string> {
        QProcess lp;
        lp.start("lp", {"-h", cups.Socket(), "-H", "hold", "-t", "kestram-lp", papel.fileName()});
        if (!lp.waitForFinished(30000) || lp.exitCode() != 0) return std::nullopt;
        const auto m = QRegularExpression("request id is (\\S+)-(\\d+)")
                           .match(QString::fromUtf8(lp.readAllStandardOutput()));
        if (!m.hasMatch()) return std::nullopt;
        cups.Orden("/usr/bin/cancel", {m.captured(2)});
        return m.captured(1).toStdString();
    };
    struct Caso {
        const char* lpdest;  // nullptr: not set
        const char* printer;
        const char* usuario;  // the user's lpoptions
        const char* sistema;  // the system's
        const char* cola;     // where it prints; nullptr: refused with `motivo`
        const char* motivo;
    };
    const char* const kNadie = "La impresora «Nadie» no está disponible.";
    const Caso casos[] = {
        {"Aaa", "Normal", "", "", "Aaa", nullptr},
        {nullptr, "Aaa/copia", "", "", "Aaa", nullptr},
        {nullptr, "lp", "", "", "Normal", nullptr},
        {nullptr, nullptr, "Dest Normal\nDefault Aaa/dos sides=one-sided\n", "", "Aaa", nullptr},
        {"Normal", nullptr, "Default Aaa\n", "", "Normal", nullptr},
        {"Nadie", nullptr, "", "", nullptr, kNadie},
        {nullptr, "Nadie", "", "", nullptr, kNadie},
        {nullptr, nullptr, "Default Nadie\n", "", nullptr, kNadie},
        // Set but empty: lp takes no other setting.
        {"", "Aaa", "", "", nullptr, "La variable LPDEST no nombra ninguna impresora."},
        {nullptr, "", "Default Aaa\n", "", nullptr,
         "La variable PRINTER no nombra ninguna impresora."},
        // The first Default line counts; one with no queue leaves the file.
        {nullptr, nullptr, "Default Aaa\nDefault Normal\n", "", "Aaa", nullptr},
        {nullptr, nullptr, "default Normal\nDefault Aaa\n", "", "Normal", nullptr},
        {nullptr, nullptr, "# Default Normal\nDefault\nDefault Aaa\n", "", "Aaa", nullptr},
        {nullptr, nullptr, "", "Default Aaa\n", "Aaa", nullptr},
        {nullptr, nullptr, "Default /uno\n", "Default Aaa\n", "Aaa", nullptr},
        {nullptr, nullptr, "Default Normal\n", "Default Aaa\n", "Normal", nullptr},
    };
    for (const Caso& k : casos) {
        const auto mostrar = [](const char* v) { return v ? "'" + std::string(v) + "'" : "-"; };
        SCOPED_TRACE(mostrar(k.lpdest) + "|" + mostrar(k.printer) + "|" + k.usuario + "|" +
                     k.sistema);
        poner("LPDEST", k.lpdest);
        poner("PRINTER", k.printer);
        escribir(casa.filePath(".cups/lpoptions"), k.usuario);
        escribir(sistema.filePath("lpoptions"), k.sistema);
        const std::optional<std::string> de_lp = cola_de_lp();
        ASSERT_EQ(de_lp, k.cola ? std::optional<std::string>(k.cola) : std::nullopt)
            << "lp itself chose otherwise";
        platform::setCurrentPrinter({});
        for (const char* q : {"aaa.pdf", "normal.pdf"}) QFile::remove(cups.Salida(q));
        Imprimir();
        if (k.cola) {
            EXPECT_TRUE(mensajes.fake.shown.empty()) << Mensaje();
            EXPECT_TRUE(cups.Esperar_Salida(cups.Salida(QString(k.cola).toLower() + ".pdf")));
            continue;
        }
        EXPECT_EQ(Mensaje(), std::string("No se ha podido imprimir el informe.\n") + k.motivo);
        mensajes.fake.clear();
        Dialogo([](FM_CONFIG_IMPR& f) {
            EXPECT_EQ(f.CO_IMPRESORA->count(), 3);
            EXPECT_EQ(f.CO_IMPRESORA->currentIndex(), -1);
        });
        EXPECT_EQ(Mensaje(), k.motivo);
    }
    for (const auto& t : cups.Esperar_Trabajos()) {
        if (t.titulo == kTituloRect) {
            EXPECT_EQ(t.estado, IPP_JSTATE_COMPLETED);
        }
    }
}

// The printer chosen in the dialog is deleted: the dialog, opened again,
// says so, preselects the scheduler's default, and the next print goes
// there.
TEST_F(Imprimir_Cups, TheDialogTellsThatTheChosenPrinterHasGone) {
    for (const char* q : {"Otra", "Normal"})
        ASSERT_TRUE(cups.Cola(q, "guardar:" + cups.Salida(q), {"-m", "raw"})) << cups.Fallo();
    ASSERT_TRUE(cups.Orden("/usr/sbin/lpadmin", {"-d", "Normal"}));
    platform::setCurrentPrinter("Otra");
    ASSERT_TRUE(cups.Orden("/usr/sbin/lpadmin", {"-x", "Otra"}));
    platform::ScopedModalScript guion;
    guion.push([&](QDialog& d) {
        auto& f = static_cast<FM_CONFIG_IMPR&>(d);
        // The message came before the dialog.
        EXPECT_EQ(Mensaje(), "La impresora «Otra» ya no está disponible.");
        EXPECT_EQ(f.CO_IMPRESORA->currentText(), "Normal");
        f.CM_SALIR->click();
    });
    principal->mnuPrincipalConfigurar_Click();
    EXPECT_TRUE(guion.steps.empty());
    EXPECT_EQ(mensajes.fake.shown.size(), 1u);
    Imprimir();
    EXPECT_TRUE(mensajes.fake.shown.empty()) << Mensaje();
    EXPECT_TRUE(cups.Esperar_Salida(cups.Salida("Normal")));
}

// A scheduler that takes the job and then refuses its document: not
// printed, the reason told, and the job does not stay waiting.
TEST_F(Imprimir_Cups, ADocumentRefusedAfterItWasSentIsNotPrinted) {
    // A printer whose only input is a format no filter makes from PDF.
    const QString ppd = cups.Ppd("sinpdf", 1.0, 1.0, 1.0, 1.0);
    QFile f(ppd);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray texto = f.readAll();
    f.close();
    texto.replace("application/vnd.cups-pdf 0 -", "application/x-prueba-nada 0 -");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto);
    f.close();
    ASSERT_TRUE(cups.Cola("SinPdf", "file://" + cups.Salida("sinpdf.pdf"), {"-P", ppd})) << cups.Fallo();
    platform::setCurrentPrinter("SinPdf");
    Imprimir();
    EXPECT_EQ(Mensaje(), "No se ha podido imprimir el informe.\nLa impresora «SinPdf» no admite "
                         "documentos PDF.");
    for (const auto& t : cups.Esperar_Trabajos())
        EXPECT_TRUE(t.estado == IPP_JSTATE_CANCELED || t.estado == IPP_JSTATE_ABORTED) << t.estado;
    EXPECT_FALSE(QFileInfo::exists(cups.Salida("sinpdf.pdf")));
}

// The bound the program installs (main builds the service as here): a
// silent scheduler is given up after 9 s, and the user has the message
// within the 10 s the README promises, with room for a loaded machine.
TEST_F(Imprimir_Cups, TheProgramsOwnBoundIsNineSeconds) {
    ASSERT_TRUE(cups.Cola("Normal", "guardar:" + cups.Salida("normal.pdf"), {"-m", "raw"}))
        << cups.Fallo();
    espia.real = platform::CupsPrinterService();
    platform::setCurrentPrinter({});
    cups.Pausar();
    const qint64 ms = Imprimir();
    cups.Seguir();
    EXPECT_GE(ms, 9000);
    EXPECT_LT(ms, 9000 + kMargen);
    EXPECT_EQ(Mensaje(), std::string("No se ha podido imprimir el informe.\n") +
                             kNoResponde);
}

// A print server that was named but cannot be reached is no machine without
// printers: Ctrl+I and the dialog say so, naming it with its port (no file
// dialog of "Archivo PDF").
TEST_F(Imprimir_Cups, ANamedServerThatCannotBeReachedIsToldSo) {
    prueba::Relevo& red = Por_Relevo();
    red.Parar();  // nothing listens on its port any more
    const std::string texto = "No se puede conectar con el servidor de impresión «" +
                              std::string(cupsServer()) + ":" + std::to_string(ippPort()) + "».";
    platform::setCurrentPrinter({});
    const qint64 ms = Imprimir();
    EXPECT_LT(ms, kMargen);
    EXPECT_EQ(Mensaje(), "No se ha podido imprimir el informe.\n" + texto);
    EXPECT_TRUE(dialogos.fake.asked.empty());
    platform::ScopedModalScript guion;
    guion.push([](QDialog& d) { static_cast<FM_CONFIG_IMPR&>(d).CM_SALIR->click(); });
    mensajes.fake.clear();
    principal->mnuPrincipalConfigurar_Click();
    EXPECT_EQ(Mensaje(), "No se ha podido leer la lista de impresoras.\n" + texto);
}

// A scheduler that takes no more jobs of the user for now says so, and the
// message tells it in those words, not as a code.
TEST_F(Imprimir_Cups, AJobLimitIsToldInWords) {
    prueba::Planificador limitado;  // in force while it lives
    limitado.Mas_Configuracion = "MaxJobsPerUser 1\n";
    ASSERT_TRUE(limitado.Arrancar()) << limitado.Fallo();
    ASSERT_TRUE(limitado.Cola("Llena", "guardar:" + limitado.Salida("llena.pdf"), {"-m", "raw"}))
        << limitado.Fallo();
    ASSERT_TRUE(limitado.Orden("/usr/sbin/cupsdisable", {"Llena"})) << limitado.Fallo();
    platform::setCurrentPrinter("Llena");
    Imprimir();  // waits on the stopped queue
    EXPECT_EQ(Mensaje(), "La impresora «Llena» está detenida: el informe queda en su cola hasta "
                         "que se reanude.");
    Imprimir();
    EXPECT_EQ(Mensaje(), "No se ha podido imprimir el informe.\nLa impresora «Llena» no admite "
                         "más trabajos por ahora.");
    EXPECT_EQ(limitado.Trabajos().size(), 1u);
}

// A print server that takes no request in the clear: every request gets
// "426 Upgrade Required" (as a scheduler that requires encryption answers),
// the upgrade asked for is granted, and the handshake that follows gets
// garbage and the connection closed.
class Exige_Cifrado {
public:
    // solo_alerta: the port answers whatever it is sent with a TLS alert.
    explicit Exige_Cifrado(bool solo_alerta = false) : solo_alerta_(solo_alerta) {}
    bool Arrancar() {
        escucha_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (escucha_ < 0 || ::bind(escucha_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(escucha_, 16) != 0 ||
            ::getsockname(escucha_, reinterpret_cast<sockaddr*>(&a), &n) != 0)
            return false;
        servidor_ = "127.0.0.1:" + std::to_string(ntohs(a.sin_port));
        hilo_ = std::thread([this] { Bucle(); });
        return true;
    }
    ~Exige_Cifrado() {
        fin_ = true;
        if (hilo_.joinable()) hilo_.join();
        if (escucha_ >= 0) ::close(escucha_);
    }
    const std::string& Servidor() const { return servidor_; }

private:
    void Bucle() {
        while (!fin_) {
            pollfd p{escucha_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const int c = ::accept4(escucha_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            Atender(c);
            ::close(c);
        }
    }
    // One connection, until it closes, the handshake begins, or 2 s pass.
    void Atender(int c) {
        static const std::string k426 =
            "HTTP/1.1 426 Upgrade Required\r\nConnection: Upgrade\r\n"
            "Upgrade: TLS/1.2,TLS/1.1,TLS/1.0\r\nContent-Length: 0\r\n\r\n";
        static const std::string k101 =
            "HTTP/1.1 101 Switching Protocols\r\nConnection: Upgrade\r\n"
            "Upgrade: TLS/1.2,TLS/1.1,TLS/1.0\r\n\r\n";
        std::string visto;
        const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!fin_ && std::chrono::steady_clock::now() < fin) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            char b[4096];
            const ssize_t r = ::read(c, b, sizeof b);
            if (r <= 0) return;
            if (visto.empty() && (solo_alerta_ || b[0] == 0x16)) {  // a TLS ClientHello
                const char basura[] = "\x15\x03\x01\x00\x02\x02\x28 no es TLS";
                [[maybe_unused]] const ssize_t w = ::write(c, basura, sizeof basura - 1);
                return;
            }
            visto.append(b, static_cast<std::size_t>(r));
            for (auto e = visto.find("\r\n\r\n"); e != std::string::npos;
                 e = visto.find("\r\n\r\n")) {
                const bool subir = visto.rfind("OPTIONS ", 0) == 0;  // the upgrade itself
                visto.erase(0, e + 4);
                const std::string& r = subir ? k101 : k426;
                if (::write(c, r.data(), r.size()) < 0) return;
            }
        }
    }
    bool solo_alerta_;
    int escucha_ = -1;
    std::string servidor_;
    std::atomic<bool> fin_{false};
    std::thread hilo_;
};

// A server that asks for encryption the program cannot set up is told as
// such, at once, at Ctrl+I and in the printer dialog; nothing is printed.
// So is a port that answers a TLS alert where encryption is required.
TEST_F(Imprimir_Cups, EncryptionThatCannotBeSetUpIsToldSo) {
    if (!relevo) puerto_ = ippPort();
    relevo.emplace(cups.Socket().toStdString());  // TearDown gives the scheduler back
    struct Devolver {
        http_encryption_t antes = cupsEncryption();
        ~Devolver() { cupsSetEncryption(antes); }
    } devolver;
    for (const bool alerta : {false, true}) {
        SCOPED_TRACE(alerta ? "TLS alert, encryption required" : "426, then no TLS");
        Exige_Cifrado servidor(alerta);
        ASSERT_TRUE(servidor.Arrancar());
        cupsSetServer(servidor.Servidor().c_str());
        cupsSetEncryption(alerta ? HTTP_ENCRYPTION_REQUIRED : devolver.antes);
        Falla_Imprimir_Y_Dialogo(kMargen, kCifradoFallido);
    }
}

// Set in a copy of a test run by En_Copia_Sin_Dns.
constexpr const char* kDentro = "KESTRAM_PRUEBA_DNS_MUDO";
// The hosts file of that copy, which the copy may rewrite.
constexpr const char* kHosts = "KESTRAM_PRUEBA_HOSTS";

// Runs the test `prueba` again in a copy of this program started in a mount
// namespace of its own, where /etc/resolv.conf names a loopback name server
// that only swallows queries, and /etc/hosts holds `hosts` when given; the
// copy must pass.
void En_Copia_Sin_Dns(const char* prueba, const std::optional<std::string>& hosts = {}) {
    if (QProcess::execute("unshare", {"--mount", "true"}) != 0)
        GTEST_SKIP() << "no mount namespace may be made here";
    // The name server: a UDP socket on a free loopback address, never read.
    const int dns = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(dns, 0);
    std::string direccion;
    for (const char* d : {"127.0.0.1", "127.0.0.54", "127.0.0.77", "127.0.0.78", "127.0.0.79",
                          "127.0.0.80"}) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(53);
        ::inet_pton(AF_INET, d, &a.sin_addr);
        if (::bind(dns, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
            direccion = d;
            break;
        }
    }
    if (direccion.empty()) {
        ::close(dns);
        GTEST_SKIP() << "no loopback address has port 53 free";
    }
    QTemporaryDir dir;
    auto escribir = [&dir](const char* nombre, const std::string& texto) {
        QFile f(dir.filePath(nombre));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.data(), static_cast<qint64>(texto.size()));
        return f.fileName();
    };
    const QString resolv =
        escribir("resolv.conf", "nameserver " + direccion + "\noptions timeout:10 attempts:1\n");
    const QString nss = escribir("nsswitch.conf", "hosts: files dns\n");
    const QString fichero_hosts = hosts ? escribir("hosts", *hosts) : QString();
    QProcess copia;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kDentro, "1");
    if (hosts) env.insert(kHosts, fichero_hosts);
    copia.setProcessEnvironment(env);
    copia.setProcessChannelMode(QProcess::MergedChannels);
    copia.start("unshare",
                {"--mount", "--", "sh", "-c",
                 "mount --bind \"$1\" /etc/resolv.conf && mount --bind \"$2\" /etc/nsswitch.conf "
                 "&& { [ -z \"$4\" ] || mount --bind \"$4\" /etc/hosts; } "
                 "|| exit 77; exec \"$3\" --gtest_filter=Imprimir_Cups.\"$5\"",
                 "sh", resolv, nss, QCoreApplication::applicationFilePath(), fichero_hosts,
                 QString::fromLatin1(prueba)});
    const bool fin = copia.waitForFinished(60000);
    ::close(dns);
    const QString salida = QString::fromLocal8Bit(copia.readAll());
    ASSERT_TRUE(fin) << salida.toStdString();
    if (copia.exitCode() == 77) GTEST_SKIP() << "files may not be mounted here";
    EXPECT_EQ(copia.exitCode(), 0) << salida.toStdString();
    EXPECT_TRUE(salida.contains("[  PASSED  ] 1 test")) << salida.toStdString();
}

// A print server named by a host whose name server never answers: the
// lookup holds no socket the program could shut, yet Ctrl+I and the dialog
// end at the bound with the message, and nothing is printed; however often
// the user asks, one lookup at most is running, and the program ends
// cleanly with it stuck (the copy's exit). The check runs in a copy without
// a name server (En_Copia_Sin_Dns).
TEST_F(Imprimir_Cups, ANameServerThatNeverAnswersEndsAtTheBound) {
    if (qEnvironmentVariableIsSet(kDentro)) {
        cupsSetServer("impresion.kestram-prueba");
        Falla_Imprimir_Y_Dialogo(1000 + kMargen, kNoResponde);
        // Prints asked again while the lookup is stuck are answered within
        // the bound, and start no lookup of their own.
        for (int i = 0; i < 3; ++i) {
            EXPECT_LT(Imprimir(), 1000 + kMargen);
            EXPECT_EQ(Mensaje(), "No se ha podido imprimir el informe.\n" + kNoResponde);
        }
        EXPECT_TRUE(espia.real.workerBusy());
        EXPECT_EQ(platform::Worker::tasksRunning(), 1);
        cupsSetServer(cups.Socket().toLocal8Bit().constData());
        EXPECT_TRUE(cups.Trabajos().empty());
        return;
    }
    En_Copia_Sin_Dns("ANameServerThatNeverAnswersEndsAtTheBound");
}

// The whole document went to a print server named by a host, its answer is
// lost, and the lookup of the fresh connection that would ask the scheduler
// what became of the job never ends (the host's name is gone from the hosts
// file, the name server never answers): the print ends at the bound, and
// the user is told it may have been printed. The check runs in a copy
// without a name server (En_Copia_Sin_Dns).
TEST_F(Imprimir_Cups, AJobLeftBehindAfterItsWholeDocumentMayHaveBeenPrinted) {
    if (qEnvironmentVariableIsSet(kDentro)) {
        ASSERT_TRUE(cups.Cola("Cola", "guardar:" + cups.Salida("cola.pdf"), {"-m", "raw"}))
            << cups.Fallo();
        espia.real = platform::CupsPrinterService(kLimiteCorto);
        prueba::Relevo& red = Por_Relevo();
        cupsSetServer(("impresion.kestram-prueba:" + std::to_string(red.Puerto())).c_str());
        const QString hosts = qEnvironmentVariable(kHosts);
        red.Al_Trabajo = [hosts] {
            QFile f(hosts);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        };
        red.Poner_Retener(prueba::Relevo::Retener::Respuesta);
        platform::setCurrentPrinter("Cola");
        EXPECT_LT(Imprimir(), kLimiteCorto + kMargen);
        EXPECT_EQ(Mensaje(), platform::kJobFateUnknownText);
        EXPECT_TRUE(espia.real.workerBusy()) << "the lookup was not stuck";
        return;
    }
    En_Copia_Sin_Dns("AJobLeftBehindAfterItsWholeDocumentMayHaveBeenPrinted",
                     "127.0.0.1 localhost\n127.0.0.1 impresion.kestram-prueba\n");
}

// The scheduler (or a proxy between) closes the connection after the job's
// answer: the document goes on a new connection, which the program makes
// itself within the bound, and prints. When the document's answer then
// trickles in (no wait of the library's runs out), the print still ends
// within the bound (the scheduler, asked afresh, holds the document), and
// what the program shut at the deadline was that new connection, no other
// descriptor.
TEST_F(Imprimir_Cups, AReconnectionWithinAPrintKeepsTheBound) {
    using Falla = prueba::Relevo::Falla;
    ASSERT_TRUE(cups.Cola("Cola", "guardar:" + cups.Salida("cola.pdf"), {"-m", "raw"}))
        << cups.Fallo();
    espia.real = platform::CupsPrinterService(kLimiteCorto);
    prueba::Relevo& red = Por_Relevo();
    constexpr int kCrear = 0x0005, kDocumento = 0x0006;
    red.Poner_Cierre({kCrear});
    platform::setCurrentPrinter("Cola");
    for (const bool retenida : {false, true}) {
        SCOPED_TRACE(retenida ? "the document's answer trickles in" : "answered");
        if (retenida) red.Poner_Falla({kDocumento}, Falla::Goteo);
        const int antes = red.Conexiones();
        std::vector<std::string> cerrados;
        qint64 ms = 0;
        {
            const Anotar_Cierres anotar(cerrados);
            ms = Imprimir();
        }
        red.Quitar_Falla();
        EXPECT_LT(ms, kLimiteCorto + kMargen);
        EXPECT_TRUE(mensajes.fake.shown.empty()) << Mensaje();
        // The printer's page, the job, the document's; then the question.
        EXPECT_EQ(red.Conexiones() - antes, retenida ? 4 : 3);
        EXPECT_EQ(cerrados.empty(), !retenida);
        for (const std::string& par : cerrados) EXPECT_EQ(par, red.Servidor());
        prueba::Planificador::Trabajo t;
        prueba::Sondear(30000, [&] {
            t = Ultimo_Trabajo();
            return t.estado == IPP_JSTATE_COMPLETED;
        });
        EXPECT_EQ(t.estado, IPP_JSTATE_COMPLETED);
        EXPECT_EQ(t.documentos, 1);
    }
}

// Two copies of the program print the same report on one queue. This
// copy's Create-Job answer is lost while the other copy's job waits for its
// document: the clean-up cancels only the job this print made (it bears
// its mark), never the other's, whose document then prints.
TEST_F(Imprimir_Cups, TheCleanUpCancelsOnlyThisPrintsJob) {
    using Falla = prueba::Relevo::Falla;
    ASSERT_TRUE(cups.Cola("Cola", "guardar:" + cups.Salida("cola.pdf"), {"-m", "raw"}))
        << cups.Fallo();
    espia.real = platform::CupsPrinterService(kLimiteCorto);
    prueba::Relevo& red = Por_Relevo();
    // The other copy, on the scheduler's own socket, as the same user.
    http_t* otra = httpConnect2(cups.Socket().toLocal8Bit().constData(), 0, nullptr, AF_UNSPEC,
                                HTTP_ENCRYPTION_IF_REQUESTED, 1, 5000, nullptr);
    ASSERT_TRUE(otra);
    struct Cerrar {
        http_t* h;
        ~Cerrar() { httpClose(h); }
    } cerrar{otra};
    const int suyo = cupsCreateJob(otra, "Cola", kTituloRect, 0, nullptr);
    ASSERT_GT(suyo, 0) << cupsLastErrorString();
    red.Poner_Falla({0x0005}, Falla::Cortar);
    platform::setCurrentPrinter("Cola");
    Imprimir();
    red.Quitar_Falla();
    EXPECT_EQ(Mensaje(), "No se ha podido imprimir el informe.\n" + kComunicacionPerdida);
    std::vector<prueba::Planificador::Trabajo> v;
    prueba::Sondear(30000, [&] {
        v = cups.Trabajos();
        return v.size() == 2 && std::any_of(v.begin(), v.end(), [](const auto& t) {
                   return t.estado == IPP_JSTATE_CANCELED;
               });
    });
    ASSERT_EQ(v.size(), 2u);
    for (const auto& t : v) {
        EXPECT_EQ(t.titulo, kTituloRect);
        if (t.id == suyo)
            EXPECT_NE(t.estado, IPP_JSTATE_CANCELED) << "the other copy's job";
        else
            EXPECT_EQ(t.estado, IPP_JSTATE_CANCELED) << "this print's job";
    }
    // The other copy goes on and prints.
    const char pdf[] = "%PDF-1.4\n%%EOF\n";
    ASSERT_EQ(cupsStartDocument(otra, "Cola", suyo, kTituloRect, CUPS_FORMAT_PDF, 1),
              HTTP_STATUS_CONTINUE);
    ASSERT_EQ(cupsWriteRequestData(otra, pdf, sizeof pdf - 1), HTTP_STATUS_CONTINUE);
    EXPECT_EQ(cupsFinishDocument(otra, "Cola"), IPP_STATUS_OK) << cupsLastErrorString();
    EXPECT_TRUE(cups.Esperar_Salida(cups.Salida("cola.pdf")));
}

// The scheduler stops (as a system restarts it) right after it has created
// the job, and starts again only once the program has found it gone: the
// message says the connection was lost, and the clean-up, tried again on
// fresh connections while the bound leaves time, cancels the job once the
// scheduler answers again: nothing of it is left waiting.
TEST_F(Imprimir_Cups, ARestartedSchedulerLeavesNoEmptyJob) {
    ASSERT_TRUE(cups.Cola("Cola", "guardar:" + cups.Salida("cola.pdf"), {"-m", "raw"}))
        << cups.Fallo();
    espia.real = platform::CupsPrinterService(6000);
    prueba::Relevo& red = Por_Relevo();
    std::atomic<bool> una{false}, parado{false};
    std::atomic<int> hasta{0};
    red.Al_Trabajo = [&] {
        if (una.exchange(true)) return;
        cups.Detener();
        hasta = red.Conexiones();
        parado = true;
    };
    // On the test's own thread (the scheduler is its child), while the
    // print waits: once the program has tried a connection with the
    // scheduler down.
    bool vuelto = false;
    QTimer vuelta;
    QObject::connect(&vuelta, &QTimer::timeout, [&] {
        if (!parado || vuelto || red.Conexiones() <= hasta) return;
        vuelta.stop();
        vuelto = cups.Lanzar();
    });
    vuelta.start(20);
    platform::setCurrentPrinter("Cola");
    const qint64 ms = Imprimir();
    vuelta.stop();
    ASSERT_TRUE(parado);
    ASSERT_TRUE(vuelto) << cups.Fallo();
    EXPECT_LT(ms, 6000 + kMargen);
    EXPECT_EQ(Mensaje(), "No se ha podido imprimir el informe.\n" + kComunicacionPerdida);
    // The job came back with the scheduler, and was cancelled.
    const auto v = cups.Esperar_Trabajos();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].titulo, kTituloRect);
    EXPECT_EQ(v[0].estado, IPP_JSTATE_CANCELED);
    EXPECT_FALSE(QFileInfo::exists(cups.Salida("cola.pdf")));
}

// Only the question of the default printer fails (its answer is lost): the
// dialog lists the printers it read, says that the default could not be
// told, and preselects none.
TEST_F(Imprimir_Cups, TheDialogListsThePrintersWhenOnlyTheDefaultFails) {
    using Falla = prueba::Relevo::Falla;
    for (const char* q : {"A", "B"})
        ASSERT_TRUE(cups.Cola(q, "guardar:" + cups.Salida(q), {"-m", "raw"})) << cups.Fallo();
    ASSERT_TRUE(cups.Orden("/usr/sbin/lpadmin", {"-d", "B"}));
    espia.real = platform::CupsPrinterService(kLimiteCorto);
    Por_Relevo().Poner_Falla({0x4001}, Falla::Cortar);
    Dialogo([](FM_CONFIG_IMPR& f) {
        ASSERT_EQ(f.CO_IMPRESORA->count(), 3);
        EXPECT_EQ(f.CO_IMPRESORA->itemText(0), "A");
        EXPECT_EQ(f.CO_IMPRESORA->itemText(1), "B");
        EXPECT_EQ(f.CO_IMPRESORA->currentIndex(), -1);
    });
    EXPECT_EQ(Mensaje(), "No se ha podido saber cuál es la impresora por defecto.\n" +
                             kComunicacionPerdida);
}

// A machine without printers prints to "Archivo PDF": a scheduler that runs
// with no queue, and no scheduler at all, where libcups falls back to the
// local one ("localhost"). Ctrl+I asks for the PDF's file with no message,
// and the dialog offers "Archivo PDF" alone.
TEST_F(Imprimir_Cups, AMachineWithoutPrintersPrintsToAPdfFile) {
    const int puerto = ippPort();
    struct Devolver {
        prueba::Planificador& cups;
        int puerto;
        ~Devolver() {
            cupsSetServer(cups.Socket().toLocal8Bit().constData());
            ippSetPort(puerto);
        }
    } devolver{cups, puerto};
    for (const bool sin_planificador : {false, true}) {
        SCOPED_TRACE(sin_planificador ? "no scheduler" : "no queue");
        if (sin_planificador) {
            // A port nothing listens on.
            const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t n = sizeof a;
            ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
            ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
            ::close(s);
            cupsSetServer("localhost");
            ippSetPort(ntohs(a.sin_port));
        }
        dialogos.fake.asked.clear();
        Imprimir();
        EXPECT_TRUE(mensajes.fake.shown.empty()) << Mensaje();
        ASSERT_EQ(dialogos.fake.asked.size(), 1u);
        EXPECT_EQ(dialogos.fake.asked[0].filter, "Documentos PDF|*.pdf");
        Dialogo([](FM_CONFIG_IMPR& f) {
            ASSERT_EQ(f.CO_IMPRESORA->count(), 1);
            EXPECT_EQ(f.CO_IMPRESORA->currentText(), "Archivo PDF");
        });
        EXPECT_TRUE(mensajes.fake.shown.empty()) << Mensaje();
    }
}

// A scheduler with queues and no default: a print goes to the first queue
// it lists, and the dialog preselects it.
TEST_F(Imprimir_Cups, WithNoDefaultQueueTheFirstIsUsed) {
    for (const char* q : {"Bbb", "Aaa"})
        ASSERT_TRUE(cups.Cola(q, "guardar:" + cups.Salida(QString(q) + ".pdf"), {"-m", "raw"}))
            << cups.Fallo();
    Imprimir();
    EXPECT_TRUE(mensajes.fake.shown.empty()) << Mensaje();
    EXPECT_TRUE(cups.Esperar_Salida(cups.Salida("Aaa.pdf")));
    EXPECT_FALSE(QFileInfo::exists(cups.Salida("Bbb.pdf")));
    Dialogo([](FM_CONFIG_IMPR& f) {
        EXPECT_EQ(f.CO_IMPRESORA->currentIndex(), 0);
        EXPECT_EQ(f.CO_IMPRESORA->currentText(), "Aaa");
    });
}

}  // namespace
