// gtkfixture OUTPUT
//
// The text fixture's GTK twin: one GTK 3 text field with the keyboard focus that writes its whole
// text (UTF-8) to OUTPUT at every change, through a temporary file and a rename, unflushed.
// OUTPUT is first written (empty) once the window is shown and holds the focus. GTK reads the
// keymap otherwise than Qt does, so the tests that type into other programs try both.

#include <gtk/gtk.h>

#include <cstdio>
#include <string>

namespace {

std::string output;

void WriteText(const char* text) {
    const std::string temporary = output + ".new";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return;
    const std::string bytes = text ? text : "";
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written || std::rename(temporary.c_str(), output.c_str()) != 0)
        std::remove(temporary.c_str());
}

void Changed(GtkEditable* field, gpointer) { WriteText(gtk_entry_get_text(GTK_ENTRY(field))); }

// Ready once the window manager (if any) has given us the focus; polled, as in the Qt fixture.
gboolean CheckFocus(gpointer data) {
    auto* field = static_cast<GtkWidget*>(data);
    GtkWindow* window = GTK_WINDOW(gtk_widget_get_toplevel(field));
    if (!gtk_window_is_active(window) || !gtk_widget_has_focus(field)) {
        gtk_window_present(window);
        gtk_widget_grab_focus(field);
        return G_SOURCE_CONTINUE;
    }
    WriteText("");
    return G_SOURCE_REMOVE;
}

} // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    if (argc != 2) {
        std::fputs("usage: gtkfixture OUTPUT\n", stderr);
        return 2;
    }
    output = argv[1];
    std::remove(output.c_str());

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "GTK text fixture");
    gtk_window_set_default_size(GTK_WINDOW(window), 480, 40);
    gtk_window_move(GTK_WINDOW(window), 40, 40);
    GtkWidget* field = gtk_entry_new();
    gtk_container_add(GTK_CONTAINER(window), field);
    g_signal_connect(field, "changed", G_CALLBACK(Changed), nullptr);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    gtk_widget_grab_focus(field);
    g_timeout_add(20, CheckFocus, field);
    gtk_main();
    return 0;
}
