// The Spanish locale (es_ES.UTF-8) for a test, built in a scratch folder
// (LOCPATH) when the machine lacks it; plain C++.
#pragma once

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace prueba {

// Sets the Spanish locale (decimal comma, libcups' Spanish messages) for
// the process. False when it cannot be had.
inline bool Poner_Espanol() {
    if (std::setlocale(LC_ALL, "es_ES.UTF-8")) return true;
    namespace fs = std::filesystem;
    struct Carpeta {
        std::string ruta;
        ~Carpeta() {
            std::error_code ec;
            if (!ruta.empty()) fs::remove_all(ruta, ec);
        }
    };
    static Carpeta carpeta;
    std::string& hecha = carpeta.ruta;
    if (hecha.empty()) {
        std::string plantilla = (fs::temp_directory_path() / "kestram-locale-XXXXXX").string();
        if (!mkdtemp(plantilla.data())) return false;
        hecha = plantilla;
        const std::string orden =
            "localedef -i es_ES -f UTF-8 " + hecha + "/es_ES.UTF-8 >/dev/null 2>&1";
        if (std::system(orden.c_str()) != 0) return false;
    }
    setenv("LOCPATH", hecha.c_str(), 1);
    return std::setlocale(LC_ALL, "es_ES.UTF-8") != nullptr;
}

// Back to the C locale.
inline void Quitar_Espanol() {
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
}

}  // namespace prueba
