// A window manager that draws no frame, for the tests: it reparents every
// window it maps into a frame window of the window's own size (no border,
// no title), announces frame extents of zero, places a window that belongs
// to another (WM_TRANSIENT_FOR) with its top-left corner at the screen's
// centre whatever the window asked, any other window where it asked, and
// then grants every move and resize the program asks for. It runs until
// the X server goes or it is killed.
//
// A transient window that carries _KESTRAM_TERCO (CARDINAL, milliseconds)
// when it is mapped is stubborn: every move asked for it is refused, and
// that many milliseconds later (0: at once) it is put back at the screen's
// centre; the moves asked for it once mapped are counted in its
// _KESTRAM_MOVIDAS (CARDINAL).
//
// A window that carries _KESTRAM_LENTO (CARDINAL, milliseconds) when full
// screen is asked for it (_NET_WM_STATE, by a pager or by its program) is
// slow to give it back its place: in full screen every size and place
// asked is refused; once full screen is removed the window gets its size
// back at once but is held where full screen and maximised put it, each
// move asked taking it instead from the screen's corner to the work area's
// (below the strip this manager keeps for a panel at the top) or back, so
// that the client sees each move turned away, until that many milliseconds
// have passed and more moves than a burst's attempts (20) have been turned
// away; then its moves are granted, and half a second after the first it
// is placed once more, its top-left corner at the screen's centre. Its
// _KESTRAM_FASE (CARDINAL) tells how far it is: 1 held, 2 granted, 3
// placed once more.
//
// A window that carries _KESTRAM_EN_OBRA (CARDINAL, milliseconds) when it
// is mapped gets its frame in steps: first a frame of its own size with the
// client 10 pixels in, overhanging it (a frame still being built, with no
// frame extents); that many milliseconds later the frame is drawn, 5
// pixels on each side or as many as its _KESTRAM_BORDE (CARDINAL) says
// (0: none), and the window placed 40 pixels right of and below where it
// stood; then its moves are granted. Its _KESTRAM_FASE is 1 once the
// frame is drawn.
#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

xcb_connection_t* c;
xcb_screen_t* pantalla;
std::map<xcb_window_t, xcb_window_t> marcos;  // client -> frame

using Reloj = std::chrono::steady_clock;
struct Terca {
    std::chrono::milliseconds vuelta;  // after a refused move, back to the centre
    uint32_t movidas = 0;
    bool pendiente = false;
    Reloj::time_point cuando;
};
std::map<xcb_window_t, Terca> tercas;  // stubborn clients

constexpr uint16_t kPanel = 24;   // the strip kept for a panel at the top of the screen
constexpr uint32_t kRafaga = 20;  // the moves a burst of a window's attempts asks
constexpr std::chrono::milliseconds kRecolocar{500};
struct Lenta {
    std::chrono::milliseconds retencion;  // held at least this long
    bool completa = false;
    uint16_t ancho = 0, alto = 0;  // the size before full screen
    uint32_t fase = 0;
    uint32_t rechazadas = 0;  // moves turned away
    Reloj::time_point desde;  // held since, or granted since
};
std::map<xcb_window_t, Lenta> lentas;  // clients slow to leave full screen

constexpr int16_t kSaliente = 10;  // the client's offset in a frame still being built
constexpr uint32_t kBorde = 5;     // the drawn frame's sides unless the client says
constexpr int16_t kCorrido = 40;   // how far off it places a client framed in steps
struct Obra {
    Reloj::time_point cuando;  // the frame drawn then
    uint32_t borde = kBorde;
    uint32_t fase = 0;
};
std::map<xcb_window_t, Obra> obras;  // clients framed in steps

xcb_atom_t Atomo(const char* nombre) {
    auto* r = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(nombre)), nombre), nullptr);
    const xcb_atom_t a = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

bool Transitoria(xcb_window_t w) {
    auto* p = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1), nullptr);
    const bool si = p && xcb_get_property_value_length(p) == 4;
    std::free(p);
    return si;
}

bool Cardinal(xcb_window_t w, xcb_atom_t a, uint32_t& valor) {
    auto* p = xcb_get_property_reply(c, xcb_get_property(c, 0, w, a, XCB_ATOM_CARDINAL, 0, 1),
                                     nullptr);
    const bool si = p && xcb_get_property_value_length(p) == 4;
    if (si) valor = *static_cast<const uint32_t*>(xcb_get_property_value(p));
    std::free(p);
    return si;
}

// Where the client stands inside its frame.
int16_t Dentro(xcb_window_t w) {
    const auto o = obras.find(w);
    if (o == obras.end()) return 0;
    return o->second.fase == 0 ? kSaliente : static_cast<int16_t>(o->second.borde);
}

// Whether the client asks its own place rather than its frame's (static
// gravity in WM_NORMAL_HINTS).
bool Estatica(xcb_window_t w) {
    auto* p = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18),
        nullptr);
    const auto* v = p ? static_cast<const uint32_t*>(xcb_get_property_value(p)) : nullptr;
    const bool si = v && xcb_get_property_value_length(p) == 18 * 4 && (v[0] & (1u << 9)) &&
                    v[17] == XCB_GRAVITY_STATIC;
    std::free(p);
    return si;
}

void Poner_Fase(xcb_window_t w, uint32_t fase) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, Atomo("_KESTRAM_FASE"), XCB_ATOM_CARDINAL,
                        32, 1, &fase);
}

// What ICCCM asks of a window manager that moved or resized a client: a
// synthetic ConfigureNotify with its place on the root window.
void Avisar(xcb_window_t w, int16_t x, int16_t y, uint16_t ancho, uint16_t alto) {
    xcb_configure_notify_event_t ev{};
    ev.response_type = XCB_CONFIGURE_NOTIFY;
    ev.event = w;
    ev.window = w;
    ev.x = x;
    ev.y = y;
    ev.width = ancho;
    ev.height = alto;
    xcb_send_event(c, 0, w, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&ev));
}

void Enmarcar(xcb_window_t w) {
    auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    if (!g) return;
    int16_t x = g->x, y = g->y;
    const uint16_t ancho = g->width, alto = g->height;
    std::free(g);
    if (Transitoria(w)) {
        x = static_cast<int16_t>(pantalla->width_in_pixels / 2);
        y = static_cast<int16_t>(pantalla->height_in_pixels / 2);
        uint32_t ms = 0;
        if (Cardinal(w, Atomo("_KESTRAM_TERCO"), ms))
            tercas[w] = Terca{std::chrono::milliseconds(ms), 0, false, {}};
    }
    uint32_t obra = 0;
    if (Cardinal(w, Atomo("_KESTRAM_EN_OBRA"), obra)) {
        Obra& o = obras[w];
        o.cuando = Reloj::now() + std::chrono::milliseconds(obra);
        Cardinal(w, Atomo("_KESTRAM_BORDE"), o.borde);
    }
    const int16_t dentro = Dentro(w);
    const xcb_window_t marco = xcb_generate_id(c);
    const uint32_t valores[] = {XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT |
                                XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, marco, pantalla->root, x, y, ancho, alto, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, pantalla->root_visual, XCB_CW_EVENT_MASK,
                      valores);
    xcb_change_save_set(c, XCB_SET_MODE_INSERT, w);
    xcb_reparent_window(c, w, marco, dentro, dentro);
    const uint32_t ceros[] = {0, 0, 0, 0};
    if (!obras.count(w))
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, Atomo("_NET_FRAME_EXTENTS"),
                            XCB_ATOM_CARDINAL, 32, 4, ceros);
    xcb_map_window(c, w);
    xcb_map_window(c, marco);
    marcos[w] = marco;
    Avisar(w, static_cast<int16_t>(x + dentro), static_cast<int16_t>(y + dentro), ancho, alto);
}

void Soltar(xcb_window_t w, bool existe) {
    const auto it = marcos.find(w);
    if (it == marcos.end()) return;
    if (existe) xcb_reparent_window(c, w, pantalla->root, 0, 0);
    xcb_destroy_window(c, it->second);
    marcos.erase(it);
    tercas.erase(w);
    lentas.erase(w);
    obras.erase(w);
}

// The frame at (x, y) on the root window, the client with that size in it,
// as the client is told.
void Colocar(xcb_window_t w, int16_t x, int16_t y, uint16_t ancho, uint16_t alto) {
    const auto o = obras.find(w);
    const uint32_t lados = o != obras.end() && o->second.fase > 0 ? 2 * o->second.borde : 0;
    const uint32_t marco[] = {static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                              static_cast<uint32_t>(ancho + lados),
                              static_cast<uint32_t>(alto + lados)};
    xcb_configure_window(c, marcos[w],
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         marco);
    const int16_t dentro = Dentro(w);
    const uint32_t cliente[] = {static_cast<uint32_t>(dentro), static_cast<uint32_t>(dentro),
                                ancho, alto};
    xcb_configure_window(c, w,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         cliente);
    Avisar(w, static_cast<int16_t>(x + dentro), static_cast<int16_t>(y + dentro), ancho, alto);
}

void Poner_Fase(xcb_window_t w, Lenta& l, uint32_t fase) {
    l.fase = fase;
    Poner_Fase(w, fase);
}

// The frame of a client framed in steps drawn, and the window placed off
// where it stood.
void Dibujar(xcb_window_t w, Obra& o) {
    auto* m = xcb_get_geometry_reply(c, xcb_get_geometry(c, marcos[w]), nullptr);
    auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    if (m && g) {
        o.fase = 1;
        Poner_Fase(w, 1);
        const uint32_t lados[] = {o.borde, o.borde, o.borde, o.borde};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, Atomo("_NET_FRAME_EXTENTS"),
                            XCB_ATOM_CARDINAL, 32, 4, lados);
        Colocar(w, static_cast<int16_t>(m->x + kCorrido), static_cast<int16_t>(m->y + kCorrido),
                g->width, g->height);
    }
    std::free(m);
    std::free(g);
}

// Full screen added to, removed from or toggled on a slow client.
void Estado(const xcb_client_message_event_t& e) {
    const xcb_atom_t completa = Atomo("_NET_WM_STATE_FULLSCREEN");
    uint32_t ms = 0;
    if (e.type != Atomo("_NET_WM_STATE") || !marcos.count(e.window) ||
        (e.data.data32[1] != completa && e.data.data32[2] != completa) ||
        !Cardinal(e.window, Atomo("_KESTRAM_LENTO"), ms))
        return;
    Lenta& l = lentas[e.window];
    l.retencion = std::chrono::milliseconds(ms);
    const uint32_t accion = e.data.data32[0];  // remove, add, toggle
    const bool quiere = accion == 1 || (accion == 2 && !l.completa);
    if (quiere == l.completa) return;
    l.completa = quiere;
    const xcb_atom_t estado = Atomo("_NET_WM_STATE");
    if (quiere) {
        auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, marcos[e.window]), nullptr);
        if (!g) return;
        l.ancho = g->width;
        l.alto = g->height;
        std::free(g);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, e.window, estado, XCB_ATOM_ATOM, 32, 1,
                            &completa);
        Colocar(e.window, 0, 0, pantalla->width_in_pixels, pantalla->height_in_pixels);
        return;
    }
    xcb_delete_property(c, e.window, estado);
    Colocar(e.window, 0, 0, l.ancho, l.alto);
    l.rechazadas = 0;
    l.desde = Reloj::now();
    Poner_Fase(e.window, l, 1);
}

// Whether a move asked for a slow client out of full screen is granted.
bool Concedida(xcb_window_t w, Lenta& l) {
    if (l.fase != 1) return true;
    if (Reloj::now() - l.desde < l.retencion || l.rechazadas <= kRafaga) {
        ++l.rechazadas;
        return false;
    }
    l.desde = Reloj::now();
    Poner_Fase(w, l, 2);
    return true;
}

// A stubborn client's frame put back at the screen's centre, one pixel to
// the right after every other move: the client sees each put-back as a move
// of its window, also one that comes at once.
void Devolver(xcb_window_t w, uint32_t movidas) {
    const auto it = marcos.find(w);
    if (it == marcos.end()) return;
    auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, it->second), nullptr);
    if (!g) return;
    const uint16_t ancho = g->width, alto = g->height;
    std::free(g);
    Colocar(w, static_cast<int16_t>(pantalla->width_in_pixels / 2 + movidas % 2),
            static_cast<int16_t>(pantalla->height_in_pixels / 2), ancho, alto);
}

// Puts back the stubborn clients, and places once more the slow ones,
// whose time has come; the milliseconds to the next one, or -1: none waits.
int Atender_Debidas() {
    const Reloj::time_point ahora = Reloj::now();
    int espera = -1;
    const auto esperar = [&](Reloj::time_point cuando) {
        const auto ms = static_cast<int>(
            std::chrono::ceil<std::chrono::milliseconds>(cuando - ahora).count());
        espera = espera < 0 ? ms : std::min(espera, ms);
    };
    for (auto& [w, t] : tercas) {
        if (!t.pendiente) continue;
        if (t.cuando <= ahora) {
            t.pendiente = false;
            Devolver(w, t.movidas);
        } else {
            esperar(t.cuando);
        }
    }
    for (auto& [w, l] : lentas) {
        if (l.fase != 2) continue;
        if (l.desde + kRecolocar <= ahora) {
            Devolver(w, 0);
            Poner_Fase(w, l, 3);
        } else {
            esperar(l.desde + kRecolocar);
        }
    }
    for (auto& [w, o] : obras) {
        if (o.fase != 0) continue;
        if (o.cuando <= ahora)
            Dibujar(w, o);
        else
            esperar(o.cuando);
    }
    return espera;
}

void Configurar(const xcb_configure_request_event_t& e) {
    const auto it = marcos.find(e.window);
    if (it == marcos.end()) {
        // Not mapped yet: as asked.
        uint32_t v[7];
        uint16_t mascara = 0;
        int n = 0;
        auto poner = [&](uint16_t bit, uint32_t valor) {
            if (e.value_mask & bit) {
                mascara |= bit;
                v[n++] = valor;
            }
        };
        poner(XCB_CONFIG_WINDOW_X, static_cast<uint32_t>(e.x));
        poner(XCB_CONFIG_WINDOW_Y, static_cast<uint32_t>(e.y));
        poner(XCB_CONFIG_WINDOW_WIDTH, e.width);
        poner(XCB_CONFIG_WINDOW_HEIGHT, e.height);
        xcb_configure_window(c, e.window, mascara, v);
        return;
    }
    auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, it->second), nullptr);
    auto* gc = xcb_get_geometry_reply(c, xcb_get_geometry(c, e.window), nullptr);
    if (!g || !gc) {
        std::free(g);
        std::free(gc);
        return;
    }
    const int16_t antes = g->y;
    int16_t x = g->x, y = g->y;
    uint16_t ancho = gc->width, alto = gc->height;
    std::free(g);
    std::free(gc);
    // A client with static gravity asks its own place: its frame's is
    // that far up and left.
    const int16_t dentro = Estatica(e.window) ? Dentro(e.window) : 0;
    const auto t = tercas.find(e.window);
    const auto l = lentas.find(e.window);
    const bool mover = e.value_mask & (XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y);
    // A stubborn client's move is refused (its size is not); a slow one's
    // size and place in full screen.
    const bool completa = l != lentas.end() && l->second.completa;
    if (t == tercas.end() && !completa) {
        if (e.value_mask & XCB_CONFIG_WINDOW_X) x = static_cast<int16_t>(e.x - dentro);
        if (e.value_mask & XCB_CONFIG_WINDOW_Y) y = static_cast<int16_t>(e.y - dentro);
    }
    if (!completa) {
        if (e.value_mask & XCB_CONFIG_WINDOW_WIDTH) ancho = e.width;
        if (e.value_mask & XCB_CONFIG_WINDOW_HEIGHT) alto = e.height;
    }
    // A slow one held after full screen goes to the other corner instead.
    if (l != lentas.end() && !completa && (x != 0 || y != antes) &&
        !Concedida(e.window, l->second)) {
        x = 0;
        y = antes == 0 ? kPanel : 0;
    }
    Colocar(e.window, x, y, ancho, alto);
    if (t == tercas.end() || !mover) return;
    ++t->second.movidas;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, e.window, Atomo("_KESTRAM_MOVIDAS"),
                        XCB_ATOM_CARDINAL, 32, 1, &t->second.movidas);
    t->second.pendiente = true;
    t->second.cuando = Reloj::now() + t->second.vuelta;
}

}  // namespace

int main() {
    c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no X server\n");
        return 1;
    }
    pantalla = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mascara[] = {XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT |
                                XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    if (xcb_generic_error_t* err = xcb_request_check(
            c, xcb_change_window_attributes_checked(c, pantalla->root, XCB_CW_EVENT_MASK, mascara))) {
        std::fprintf(stderr, "another window manager runs\n");
        std::free(err);
        return 1;
    }
    // Announced as EWMH asks, with the frame extents it sets.
    const xcb_window_t aviso = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, aviso, pantalla->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t comprobar = Atomo("_NET_SUPPORTING_WM_CHECK");
    const xcb_atom_t soportados[] = {comprobar, Atomo("_NET_FRAME_EXTENTS"),
                                     Atomo("_NET_WORKAREA")};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, pantalla->root, Atomo("_NET_SUPPORTED"),
                        XCB_ATOM_ATOM, 32, 3, soportados);
    const uint32_t area[] = {0, kPanel, pantalla->width_in_pixels,
                             static_cast<uint32_t>(pantalla->height_in_pixels - kPanel)};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, pantalla->root, Atomo("_NET_WORKAREA"),
                        XCB_ATOM_CARDINAL, 32, 4, area);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, aviso, comprobar, XCB_ATOM_WINDOW, 32, 1,
                        &aviso);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, pantalla->root, comprobar, XCB_ATOM_WINDOW, 32,
                        1, &aviso);
    xcb_flush(c);

    for (;;) {
        const int espera = Atender_Debidas();
        xcb_flush(c);
        xcb_generic_event_t* ev = xcb_poll_for_event(c);
        if (!ev) {
            if (xcb_connection_has_error(c)) break;
            // Nothing read and nothing queued: until the server says
            // something or a stubborn client is due.
            pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
            poll(&fd, 1, espera);
            continue;
        }
        switch (ev->response_type & 0x7f) {
        case XCB_MAP_REQUEST: {
            const auto* e = reinterpret_cast<xcb_map_request_event_t*>(ev);
            if (marcos.count(e->window))
                xcb_map_window(c, e->window);
            else
                Enmarcar(e->window);
            break;
        }
        case XCB_CONFIGURE_REQUEST:
            Configurar(*reinterpret_cast<xcb_configure_request_event_t*>(ev));
            break;
        case XCB_CLIENT_MESSAGE:
            Estado(*reinterpret_cast<xcb_client_message_event_t*>(ev));
            break;
        case XCB_UNMAP_NOTIFY: {
            // A client withdrawn by its program (not the unmap of a reparenting).
            const auto* e = reinterpret_cast<xcb_unmap_notify_event_t*>(ev);
            if (marcos.count(e->window) && e->event == marcos[e->window]) Soltar(e->window, true);
            break;
        }
        case XCB_DESTROY_NOTIFY:
            Soltar(reinterpret_cast<xcb_destroy_notify_event_t*>(ev)->window, false);
            break;
        default:
            break;
        }
        std::free(ev);
        xcb_flush(c);
    }
    return 0;
}
