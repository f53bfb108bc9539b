#include "platform/webkitgtk/window_control.hpp"

namespace qivo::webkitgtk {

std::optional<bool> GtkWindowControl::is_maximized() {
    if (!GTK_IS_WINDOW(window_)) return std::nullopt;
    return gtk_window_is_maximized(window_) != FALSE;
}

void GtkWindowControl::maximize() { gtk_window_maximize(window_); }

void GtkWindowControl::unmaximize() { gtk_window_unmaximize(window_); }

void GtkWindowControl::minimize() { gtk_window_iconify(window_); }

void GtkWindowControl::request_close() {
    // After the reply has gone back to the page; the same path as the user's close.
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        [](gpointer window) -> gboolean {
            gtk_window_close(GTK_WINDOW(window));
            return G_SOURCE_REMOVE;
        },
        g_object_ref(window_), g_object_unref);
}

}  // namespace qivo::webkitgtk
