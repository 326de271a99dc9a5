// The recovery copy's files: where they go when the desktop names no state
// folder, their rights, a relative XDG_STATE_HOME, a folder reached through
// links, a case with nothing to recover, and whose files a copy may remove.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "app/fichero/copia_recuperacion.h"
#include "tests/app/fichero/fichero_test_support.h"

namespace {

using namespace fichero_test;

// HOME in the scratch folder, XDG_STATE_HOME as each test sets it, and no
// copy of this process left behind.
class CopiaTest : public DataFileTest {
protected:
    void SetUp() override {
        DataFileTest::SetUp();
        for (const char* v : {"HOME", "XDG_STATE_HOME"})
            if (const char* antes = std::getenv(v)) entorno_[v] = antes;
        home = dir / "home";
        fs::create_directory(home);
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_STATE_HOME");
    }
    void TearDown() override {
        fichero::Quitar_Copia();
        for (const char* v : {"HOME", "XDG_STATE_HOME"}) {
            const auto antes = entorno_.find(v);
            if (antes == entorno_.end())
                unsetenv(v);
            else
                setenv(v, antes->second.c_str(), 1);
        }
        DataFileTest::TearDown();
    }

    // A flexure case that differs from a new one, written as this run's copy.
    static void Escribir() {
        General::Caso.Ancho = 0.55;
        const std::optional<fichero::Caso_Copia> caso = fichero::Tomar_Caso(false, 1);
        ASSERT_TRUE(caso);
        EXPECT_FALSE(fichero::Escribir_Copia(*caso));
    }

    static mode_t Modo(const fs::path& p) {
        struct stat st {};
        stat(p.c_str(), &st);
        return st.st_mode & 07777;
    }

    fs::path home;

private:
    std::map<std::string, std::string> entorno_;
};

// With no XDG_STATE_HOME the copy goes to ~/.local/state/kestram, in a
// folder of its own; every folder made for it is the user's alone, one
// that was there keeps its rights.
TEST_F(CopiaTest, TheDefaultFolderIsPrivateWhereNew) {
    for (const bool local : {false, true}) {
        SCOPED_TRACE(local ? "~/.local there" : "nothing there");
        fs::remove_all(home / ".local");
        if (local) {
            fs::create_directory(home / ".local");
            chmod((home / ".local").c_str(), 0755);
        }
        Escribir();
        const fs::path kestram = home / ".local" / "state" / "kestram";
        EXPECT_EQ(fichero::Carpeta_Copias(), kestram.string());
        const fs::path copia = fichero::Copia_Propia();
        EXPECT_EQ(copia.parent_path().parent_path(), kestram);
        EXPECT_EQ(readBytes(copia).substr(0, 9), "1\r\n0.55\r\n");
        EXPECT_EQ(Modo(home / ".local"), local ? 0755u : 0700u);
        for (const fs::path& p : {home / ".local" / "state", kestram, copia.parent_path()})
            EXPECT_EQ(Modo(p), 0700u) << p;
        fichero::Quitar_Copia();
        EXPECT_EQ(folderEntries(kestram), std::vector<std::string>{});
    }
}

// A relative XDG_STATE_HOME is not a place: the default is used, and
// nothing appears below the working folder.
TEST_F(CopiaTest, ARelativeStateHomeIsIgnored) {
    const fs::path antes = fs::current_path();
    fs::current_path(dir);
    setenv("XDG_STATE_HOME", "estado", 1);
    Escribir();
    fs::current_path(antes);
    EXPECT_EQ(fichero::Carpeta_Copias(), (home / ".local" / "state" / "kestram").string());
    EXPECT_FALSE(fs::exists(dir / "estado"));
    EXPECT_TRUE(fs::exists(fichero::Copia_Propia()));
}

// XDG_STATE_HOME reached through a chain of links, one of them relative
// from another folder: the copy goes where the chain ends, and goes again.
TEST_F(CopiaTest, AStateFolderReachedThroughLinks) {
    fs::create_directories(dir / "real" / "estado");
    fs::create_directory(dir / "enlaces");
    fs::create_symlink("../real/estado", dir / "enlaces" / "paso");
    fs::create_symlink(dir / "enlaces" / "paso", dir / "estado");
    setenv("XDG_STATE_HOME", (dir / "estado").c_str(), 1);
    Escribir();
    const std::vector<std::string> carpetas = folderEntries(dir / "real" / "estado" / "kestram");
    ASSERT_EQ(carpetas.size(), 1u);
    EXPECT_TRUE(fs::exists(dir / "real" / "estado" / "kestram" / carpetas[0] / "copia.krf"));
    fichero::Quitar_Copia();
    EXPECT_EQ(folderEntries(dir / "real" / "estado" / "kestram"), std::vector<std::string>{});
}

// A new case of each kind, with no file name, is nothing to recover; the
// same values typed into a case with a file, or one value changed, are.
TEST_F(CopiaTest, ANewCaseIsNothingToRecover) {
    auto& c = General::Caso;
    for (const bool confina : {false, true}) {
        SCOPED_TRACE(confina ? "confinement" : "flexure");
        confina ? Caracteristicas::Poner_Defectos_Confina() : Caracteristicas::Poner_Defectos_Flexion();
        c.Sin_Nombre = true;
        EXPECT_FALSE(fichero::Tomar_Caso(confina, 1));
        c.Fck = 30;
        EXPECT_TRUE(fichero::Tomar_Caso(confina, 1));
        c.Fck = 25;
        c.Sin_Nombre = false;
        c.Nombre_Fichero = path("caso");
        EXPECT_TRUE(fichero::Tomar_Caso(confina, 1));
    }
}

// A running program's copy is no other's: it is not among the copies
// left by ended runs. A data file the user saved over it is the user's:
// the copy going leaves it, and it is never taken for a copy afterwards.
TEST_F(CopiaTest, OnlyTheCopysOwnFilesAreRemoved) {
    setenv("XDG_STATE_HOME", (dir / "estado").c_str(), 1);
    const fs::path kestram = dir / "estado" / "kestram";
    fs::create_directories(kestram);
    writeBytes(kestram / "copia.krf", "propio");  // a user's file named like a copy
    Escribir();
    EXPECT_TRUE(fichero::Copias_Dejadas().empty());
    const fs::path copia = fichero::Copia_Propia();
    writeBytes(dir / "nuevo", "del usuario");
    fs::rename(dir / "nuevo", copia);
    fichero::Quitar_Copia();
    EXPECT_EQ(readBytes(copia), "del usuario");
    EXPECT_EQ(folderEntries(copia.parent_path()), std::vector<std::string>{"copia.krf"});
    EXPECT_TRUE(fichero::Copias_Dejadas().empty());
    EXPECT_EQ(readBytes(copia), "del usuario");
    EXPECT_EQ(readBytes(kestram / "copia.krf"), "propio");
}


// A copy an earlier version left in the folder itself, its data file beside
// a name file that holds the case's file name alone, is offered as the copy
// of an ended run, with that name; the folder keeps nothing of it.
TEST_F(CopiaTest, ACopyOfTheEarlierLayoutIsOffered) {
    setenv("XDG_STATE_HOME", (dir / "estado").c_str(), 1);
    const fs::path kestram = dir / "estado" / "kestram";
    fs::create_directories(kestram);
    writeBytes(kestram / "copia.krc", "datos");
    writeBytes(kestram / "copia.nombre", "/casos/pilar.krc");
    std::vector<fichero::Copia_Dejada> copias = fichero::Copias_Dejadas();
    ASSERT_EQ(copias.size(), 1u);
    const fs::path datos = copias[0].Datos();
    EXPECT_EQ(datos.filename(), "copia.krc");
    EXPECT_EQ(datos.parent_path().parent_path(), kestram);
    EXPECT_EQ(readBytes(datos), "datos");
    EXPECT_EQ(copias[0].Fichero().ruta, "/casos/pilar.krc");
    EXPECT_FALSE(copias[0].Fichero().identidad);
    EXPECT_FALSE(fs::exists(kestram / "copia.krc"));
    EXPECT_FALSE(fs::exists(kestram / "copia.nombre"));
    copias[0].Borrar();
    EXPECT_TRUE(fichero::Copias_Dejadas().empty());
}

}  // namespace
