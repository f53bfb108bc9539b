/*
 * Runs an async JavaScript function body in a page loaded in WebKitGTK (the
 * engine of the desktop shell) and prints its result as JSON. For benches that
 * measure the page in the shell's own engine rather than in Chromium.
 *
 *   webkit-eval URL 'return await window.__someBench.run()' DATA-DIR
 *
 * The page runs as the shell runs it: in a mapped toplevel window of a small
 * shop's screen size, with the shell's web view settings, and with a
 * persistent website data store (IndexedDB on disk, as the shell keeps it)
 * under DATA-DIR, which the caller makes empty and removes afterwards. An
 * offscreen window or an ephemeral store would measure another engine path:
 * the ephemeral store keeps IndexedDB in memory, where a write transaction in
 * a large database is many times slower than on disk. Needs a display (run it
 * under xvfb-run with a screen larger than the window).
 */
#include <gtk/gtk.h>
#include <stdio.h>
#include <webkit2/webkit2.h>

static const char *function_body;
static int exit_status = 1;

static void on_result(GObject *view, GAsyncResult *result, gpointer unused) {
    GError *error = NULL;
    JSCValue *value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
    if (value == NULL) {
        fprintf(stderr, "webkit-eval: the script failed: %s\n", error->message);
        g_error_free(error);
    } else {
        char *json = jsc_value_to_json(value, 0);
        puts(json != NULL ? json : "null");
        g_free(json);
        g_object_unref(value);
        exit_status = 0;
    }
    gtk_main_quit();
}

static void on_load_changed(WebKitWebView *view, WebKitLoadEvent event, gpointer unused) {
    if (event == WEBKIT_LOAD_FINISHED)
        webkit_web_view_call_async_javascript_function(view, function_body, -1, NULL, NULL, NULL, NULL, on_result, NULL);
}

static gboolean on_timeout(gpointer unused) {
    fprintf(stderr, "webkit-eval: no result within the time limit\n");
    gtk_main_quit();
    return G_SOURCE_REMOVE;
}

int main(int argc, char **argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: %s URL FUNCTION-BODY DATA-DIR\n", argv[0]);
        return 2;
    }
    /* As the shell: nothing draws with GL, so GTK need not load and probe the driver. */
    g_setenv("GDK_GL", "disable", FALSE);
    gtk_init(&argc, &argv);
    function_body = argv[2];
    char *data_dir = g_build_filename(argv[3], "data", NULL);
    char *cache_dir = g_build_filename(argv[3], "cache", NULL);
    WebKitWebsiteDataManager *data = webkit_website_data_manager_new(
        "base-data-directory", data_dir, "base-cache-directory", cache_dir, NULL);
    g_free(data_dir);
    g_free(cache_dir);
    WebKitWebContext *context = webkit_web_context_new_with_website_data_manager(data);
    g_object_unref(data);

    /* The shell's settings. */
    WebKitSettings *settings = webkit_settings_new();
    webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    GtkWidget *view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings, NULL));
    g_object_unref(settings);

    GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    /* The size of a small shop's screen, as the shell opens its window. */
    gtk_window_set_default_size(GTK_WINDOW(window), 1366, 768);
    gtk_container_add(GTK_CONTAINER(window), view);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), NULL);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);
    gtk_widget_show_all(window);
    gtk_widget_grab_focus(view);
    g_timeout_add_seconds(600, on_timeout, NULL);
    gtk_main();
    gtk_widget_destroy(window);
    g_object_unref(context);
    return exit_status;
}
