#include "platform/webkitgtk/start_theme.hpp"

#include <gtk/gtk.h>

extern "C" {
#include "start_theme_resource.h"  // generated (C) from start_theme/start_theme.gresource.xml
}

namespace qivo::webkitgtk {
namespace {

// GTK looks a named theme up among its own resources first.
constexpr const char* empty_theme = "qivo-start";

enum class Stage { none, empty, forgotten };
Stage stage = Stage::none;

}  // namespace

void start_with_empty_theme() {
    if (stage != Stage::none || g_getenv("GTK_THEME") != nullptr) return;
    qivo_start_theme_register_resource();
    g_setenv("GTK_THEME", empty_theme, TRUE);
    stage = Stage::empty;
}

void forget_empty_theme() {
    if (stage != Stage::empty) return;
    g_unsetenv("GTK_THEME");
    stage = Stage::forgotten;
}

void load_desktop_theme() {
    forget_empty_theme();
    if (stage != Stage::forgotten) return;
    // The settings load their theme again when its name is announced; with
    // GTK_THEME gone, the name is the desktop's, as at any other start.
    g_object_notify(G_OBJECT(gtk_settings_get_default()), "gtk-theme-name");
    qivo_start_theme_unregister_resource();
    stage = Stage::none;
}

}  // namespace qivo::webkitgtk
