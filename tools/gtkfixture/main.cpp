// gtkfixture OUTPUT [--multiline] [--count-changes]
//
// What textfixture is for Qt, for GTK 3: one text field with the keyboard focus whose whole text
// (UTF-8) goes to OUTPUT at every change, through a temporary file and a rename. OUTPUT is first
// written (empty) once the field holds the focus. --multiline gives a multi-line view, where
// Return shows in the text; --count-changes keeps the number of changes in OUTPUT.changes,
// written before OUTPUT.

#include <gtk/gtk.h>

#include <cstdio>
#include <string>

namespace {

struct Fixture {
    std::string output;
    bool countChanges = false;
    int changes = 0;
    bool ready = false;
    GtkWidget* field = nullptr;
};

// g_file_set_contents writes a temporary file and renames it over the old one.
void WriteText(const std::string& path, const std::string& text) {
    g_file_set_contents(path.c_str(), text.data(), static_cast<gssize>(text.size()), nullptr);
}

std::string FieldText(const Fixture& fixture) {
    if (GTK_IS_ENTRY(fixture.field)) return gtk_entry_get_text(GTK_ENTRY(fixture.field));
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(fixture.field));
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
    std::string result = text;
    g_free(text);
    return result;
}

void Changed(gpointer data) {
    auto& fixture = *static_cast<Fixture*>(data);
    if (fixture.countChanges) WriteText(fixture.output + ".changes", std::to_string(++fixture.changes));
    WriteText(fixture.output, FieldText(fixture));
}

gboolean FocusIn(GtkWidget*, GdkEvent*, gpointer data) {
    auto& fixture = *static_cast<Fixture*>(data);
    if (!fixture.ready) {
        fixture.ready = true;
        if (fixture.countChanges) WriteText(fixture.output + ".changes", "0");
        WriteText(fixture.output, FieldText(fixture));
    }
    return FALSE;
}

} // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    Fixture fixture;
    bool multiline = false;
    int outputs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--multiline")
            multiline = true;
        else if (arg == "--count-changes")
            fixture.countChanges = true;
        else
            fixture.output = arg, ++outputs;
    }
    if (outputs != 1) {
        std::fputs("usage: gtkfixture OUTPUT [--multiline] [--count-changes]\n", stderr);
        return 2;
    }
    std::remove(fixture.output.c_str());

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "GTK fixture");
    gtk_window_set_default_size(GTK_WINDOW(window), 480, multiline ? 240 : 40);
    gtk_window_move(GTK_WINDOW(window), 40, 40);
    if (multiline) {
        fixture.field = gtk_text_view_new();
        g_signal_connect_swapped(gtk_text_view_get_buffer(GTK_TEXT_VIEW(fixture.field)), "changed", G_CALLBACK(Changed),
                                 &fixture);
    } else {
        fixture.field = gtk_entry_new();
        g_signal_connect_swapped(fixture.field, "changed", G_CALLBACK(Changed), &fixture);
    }
    g_signal_connect(fixture.field, "focus-in-event", G_CALLBACK(FocusIn), &fixture);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_container_add(GTK_CONTAINER(window), fixture.field);
    gtk_widget_show_all(window);
    gtk_widget_grab_focus(fixture.field);
    gtk_main();
    return 0;
}
