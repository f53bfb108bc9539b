/*
 * Runs an async JavaScript function body in a page loaded in WebKitGTK (the
 * engine of the desktop shell) and prints its result as JSON. For benches that
 * measure the page in the shell's own engine rather than in Chromium.
 *
 *   webkit-eval URL 'return await window.__someBench.run()'
 *
 * The web view has an ephemeral data store, so every run starts with empty
 * local storage. Needs a display (run it under xvfb-run).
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
    if (argc != 3) {
        fprintf(stderr, "usage: %s URL FUNCTION-BODY\n", argv[0]);
        return 2;
    }
    gtk_init(&argc, &argv);
    function_body = argv[2];
    WebKitWebsiteDataManager *data = webkit_website_data_manager_new_ephemeral();
    WebKitWebContext *context = webkit_web_context_new_with_website_data_manager(data);
    GtkWidget *window = gtk_offscreen_window_new();
    GtkWidget *view = webkit_web_view_new_with_context(context);
    /* The size of a small shop's screen; an offscreen window is otherwise 1x1 and lays out nothing. */
    gtk_widget_set_size_request(view, 1366, 768);
    gtk_container_add(GTK_CONTAINER(window), view);
    gtk_widget_show_all(window);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), NULL);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);
    g_timeout_add_seconds(600, on_timeout, NULL);
    gtk_main();
    return exit_status;
}
