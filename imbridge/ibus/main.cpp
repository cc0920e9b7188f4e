// ibus-engine-scribo [--ibus]
//
// The program of IBus's engine "Scribo 手写" (imbridge/ibus/IBusBridge.h). IBus starts it, as its
// component file says, when an input context first turns to the engine, and it ends with the IBus
// session it serves.

#include "imbridge/ibus/IBusBridge.h"

#include <ibus.h>

#include <cstdio>
#include <cstring>

namespace {

void Quit(IBusBus*, gpointer loop) { g_main_loop_quit(static_cast<GMainLoop*>(loop)); }

} // namespace

int main(int argc, char** argv) {
    // --ibus says that IBus started the program; it is the only way it runs.
    if (argc > 2 || (argc == 2 && std::strcmp(argv[1], "--ibus") != 0)) {
        std::fputs("usage: ibus-engine-scribo [--ibus]   (IBus starts it; select \"Scribo 手写\" to use it)\n", stderr);
        return 2;
    }
    ibus_init();
    IBusBus* bus = ibus_bus_new();
    if (!ibus_bus_is_connected(bus)) {
        std::fputs("ibus-engine-scribo: IBus is not running\n", stderr);
        g_object_unref(bus);
        return 1;
    }
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_signal_connect(bus, "disconnected", G_CALLBACK(Quit), loop);
    IBusFactory* factory = ibus_factory_new(ibus_bus_get_connection(bus));
    {
        scribo::imbridge::IBusBridge bridge(factory, SCRIBO_IBUS_ENGINE);
        bridge.ServeSessionBus();
        // Owning the component's name tells IBus that the factory is ready for engines.
        ibus_bus_request_name(bus, SCRIBO_IBUS_COMPONENT, 0);
        g_main_loop_run(loop);
    }
    g_object_unref(factory);
    g_main_loop_unref(loop);
    g_object_unref(bus);
    return 0;
}
