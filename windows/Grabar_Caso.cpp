/*
 * Saves the open case to a file. Grabar_Caso takes the case's stored path or, when asked, a path
 * chosen in a save dialog that Pedir_Guardar sets up for the window's kind. Con_Extension adds
 * that kind's suffix when the chosen name has none. Before writing, the user is asked about
 * replacing a file another program changed. Any cancel, or a write that sets Error_Datos, returns
 * false and leaves the case's path and flags as they were; success records the path and marks the
 * case saved, unmodified and named.
 */
#include "windows/Grabar_Caso.h"

#include <cstdint>
#include <optional>

#include "app/fichero/fichero.h"
#include "engine/General.h"
#include "platform/Messages.h"

namespace windows {

platform::FileRequest Pedir_Guardar(bool confina) {
    platform::FileRequest pide;
    pide.kind = platform::FileRequest::Kind::Save;
    pide.filter = confina ? "Archivos VORLANT - Confinamiento|*.KRC"
                          : "Archivos VORLANT - Flexión|*.KRF";
    pide.filterIndex = 1;
    pide.fileName = confina ? "confina.krc" : "flexion.krf";
    pide.confirmOverwrite = true;
    pide.defaultSuffix = confina ? "krc" : "krf";
    return pide;
}

// Adds the suffix only when the last path part is non-empty and has no dot: "/d/caso" with "krf"
// gives "/d/caso.krf", while "/d/caso.v1" and "/d/" come back unchanged.
std::string Con_Extension(const std::string& ruta, const char* ext) {
    const std::size_t barra = ruta.find_last_of('/');
    const std::string nombre = barra == std::string::npos ? ruta : ruta.substr(barra + 1);
    if (nombre.empty() || nombre.find('.') != std::string::npos) return ruta;
    return ruta + "." + ext;
}

bool Grabar_Caso(DesignKind kind, bool pedirNombre, bool proponerPropio) {
    auto& c = General::Caso;
    const bool confina = kind == DesignKind::Confina;

    std::string ruta = c.Nombre_Fichero;
    if (pedirNombre) {
        platform::FileRequest pide = Pedir_Guardar(confina);
        // A named case proposes its own path in the dialog only when the caller asks for it;
        // otherwise the default name from Pedir_Guardar stays.
        if (proponerPropio && !c.Sin_Nombre && !c.Nombre_Fichero.empty())
            pide.fileName = c.Nombre_Fichero;
        if (!c.Sin_Nombre) pide.folder = platform::folderOf(c.Nombre_Fichero);
        const std::optional<std::string> elegida = platform::fileDialogs().ask(pide);
        if (!elegida) {
            // A cancelled dialog is reported through Error_Datos as well as the return value, so
            // callers that test the flag also stop.
            c.Error_Datos = true;
            return false;
        }
        ruta = Con_Extension(*elegida, pide.defaultSuffix.c_str());
    }

    // Another program's change to the file is replaced only when the user says so.
    if (fichero::Cambiado_Por_Otro(ruta)) {
        const std::size_t barra = ruta.find_last_of('/');
        const std::string nombre = barra == std::string::npos ? ruta : ruta.substr(barra + 1);
        if (platform::showMessage("El fichero «" + nombre +
                                      "» ha sido modificado por otro programa. ¿Desea reemplazarlo?",
                                  platform::Icon::Question,
                                  platform::Buttons::YesNo) != platform::Answer::Yes) {
            c.Error_Datos = true;
            return false;
        }
    }
    // Flexure files carry the section type, 2 for the T section and 1 for the rectangle; the
    // writer reports failure through Error_Datos, checked next.
    if (confina)
        fichero::Grabar_Confina(ruta);
    else
        fichero::Grabar_Flexion(ruta, static_cast<int16_t>(kind == DesignKind::FlexionT ? 2 : 1));
    if (c.Error_Datos) return false;
    c.Nombre_Fichero = ruta;
    c.Guardado = true;
    c.Modificado = false;
    c.Sin_Nombre = false;
    return true;
}

}  // namespace windows
