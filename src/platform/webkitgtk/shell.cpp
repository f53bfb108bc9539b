#include "platform/webkitgtk/shell.hpp"

#include "platform/webkitgtk/asset_scheme.hpp"
#include "platform/webkitgtk/gobject_ptr.hpp"
#include "platform/webkitgtk/links_and_downloads.hpp"
#include "platform/webkitgtk/script_bridge.hpp"
#include "platform/webkitgtk/start_theme.hpp"
#include "platform/webkitgtk/window_control.hpp"
#include "core/startup_trace.hpp"

#include <string>

namespace qivo::webkitgtk {
namespace {

// With no session bus to reach (no address set, no socket where a user
// session keeps one) and no dbus-launch to start one, each library that asks
// for the bus (the accessibility bridge, the engine) still tries to launch one:
// a fork of this process and a search of the PATH that fails, three times
// before the web process is launched and again in the web process. Naming no
// bus makes each ask fail at once, with the same outcome. A desktop session
// has a bus and is left as it is.
void skip_unreachable_session_bus() {
    if (g_getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return;
    gchar* socket = g_build_filename(g_get_user_runtime_dir(), "bus", nullptr);
    const bool has_socket = g_file_test(socket, G_FILE_TEST_EXISTS);
    g_free(socket);
    gchar* launcher = g_find_program_in_path("dbus-launch");
    const bool can_launch = launcher != nullptr;
    g_free(launcher);
    if (!has_socket && !can_launch) g_setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", TRUE);
}

void init_toolkit(const AppContext& context) {
    static const bool named = [&] {
        if (g_get_prgname() == nullptr) g_set_prgname("qivo-pos");
        g_set_application_name(std::string(context.package.product_name).c_str());
        // Nothing here draws with GL (the web view paints without compositing),
        // so opening the display need not load and probe the GL driver, which
        // is most of GTK's start-up time; the web processes inherit the
        // setting. A value the user set is kept.
        g_setenv("GDK_GL", "disable", FALSE);
        // For the same reason the engine keeps to its shared-memory backing
        // store: its DMA-BUF renderer sets up EGL and the GL driver in this
        // process while the web context is made, before the web process can
        // be launched. Without it the engine still sets them up, but as the
        // entry page is asked for, while the web process starts alongside;
        // a page painted without compositing gains nothing from the renderer.
        g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
        skip_unreachable_session_bus();
        start_with_empty_theme();
        return true;
    }();
    (void)named;
    // The process reads no arguments: GTK gets none either.
    if (!gtk_init_check(nullptr, nullptr)) {
        const char* display = g_getenv("DISPLAY");
        throw StartupError(display && *display ? "cannot open the display \"" + std::string(display) + "\""
                                               : std::string("cannot open a display (DISPLAY is not set)"));
    }
}

std::string user_folder(const gchar* base) {
    gchar* path = g_build_filename(base, "qivo-pos", "webview", nullptr);
    std::string result = path;
    g_free(path);
    return result;
}

GdkPixbuf* window_icon(const AppContext& context) {
    const GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type("png", nullptr));
    GError* error = nullptr;
    if (!loader || !gdk_pixbuf_loader_write(loader.get(), context.window_icon_png.data(), context.window_icon_png.size(),
                                            &error) ||
        !gdk_pixbuf_loader_close(loader.get(), &error)) {
        if (error) g_error_free(error);
        throw StartupError("the window icon cannot be read");
    }
    return GDK_PIXBUF(g_object_ref(gdk_pixbuf_loader_get_pixbuf(loader.get())));
}

void trace_load_event(WebKitWebView*, WebKitLoadEvent event, gpointer) {
    switch (event) {
    case WEBKIT_LOAD_STARTED: return trace_startup("load started");
    case WEBKIT_LOAD_REDIRECTED: return trace_startup("load redirected");
    case WEBKIT_LOAD_COMMITTED: return trace_startup("load committed");
    case WEBKIT_LOAD_FINISHED: return trace_startup("load finished");
    }
}

}  // namespace

struct Shell::Parts {
    GObjectPtr<WebKitWebContext> web_context;
    GObjectPtr<WebKitUserContentManager> content;
    GtkWidget* window = nullptr;  // owned by GTK while open
    WebKitWebView* view = nullptr;
    std::unique_ptr<GtkWindowControl> control;
    std::unique_ptr<ScriptBridge> bridge;
    bool open = false;
    bool running = false;

    // Also when the constructor fails after the window was made.
    ~Parts() {
        if (window) gtk_widget_destroy(window);
    }
};

Shell::Shell(const AppContext& context, CommandHandler handler) : parts_(std::make_unique<Parts>()) {
    trace_startup("shell constructing");
    init_toolkit(context);
    trace_startup("toolkit ready");
    Parts& p = *parts_;

    // Local storage and IndexedDB persist per user between runs.
    const std::string data = user_folder(g_get_user_data_dir());
    const std::string cache = user_folder(g_get_user_cache_dir());
    const GObjectPtr<WebKitWebsiteDataManager> data_manager(webkit_website_data_manager_new(
        "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr));
    p.web_context.reset(webkit_web_context_new_with_website_data_manager(data_manager.get()));
    if (!p.web_context) throw StartupError("the web view's context cannot be created");
    register_asset_scheme(p.web_context.get(), context);
    route_downloads(p.web_context.get());
    g_signal_connect(p.web_context.get(), "initialize-web-extensions",
                     G_CALLBACK(+[](WebKitWebContext*, gpointer) { trace_startup("web process launching"); }), nullptr);
    trace_startup("web context ready");

    // The web process starts with the entry page's load: ask for it before the
    // rest of the window is dressed, so that the process launches and the page
    // loads while this one finishes the window.
    p.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    forget_empty_theme();  // styled with it by now
    GtkWindow* window = GTK_WINDOW(p.window);
    g_signal_connect(p.window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                         auto& parts = *static_cast<Parts*>(data);
                         parts.open = false;
                         parts.window = nullptr;
                         parts.view = nullptr;
                         if (parts.running) gtk_main_quit();
                     }),
                     &p);
    p.open = true;

    p.content.reset(webkit_user_content_manager_new());
    p.control = std::make_unique<GtkWindowControl>(window);
    p.bridge = std::make_unique<ScriptBridge>(p.content.get(), context, std::move(handler), *p.control);

    WebKitSettings* settings = webkit_settings_new();
    // No frame opens a window without a click: the interface's own top frame
    // opens its links through the shell's page script instead (also after an
    // await), and the engine's window.open is refused.
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    // The interface is forms and lists: painted without GPU compositing it
    // shows sooner (no GL driver loaded or set up in the web process before
    // the first frame) and looks the same.
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    p.view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", p.web_context.get(),
                                          "user-content-manager", p.content.get(), "settings", settings, nullptr));
    g_object_unref(settings);
    if (!p.view) throw StartupError("the web view cannot be created");
    route_links(p.view, context);
    g_signal_connect(p.view, "load-changed", G_CALLBACK(trace_load_event), nullptr);
    trace_startup("web view ready");
    const WindowConfig& config = context.window;
    webkit_web_view_load_uri(p.view, entry_address(context.origin, config).c_str());
    trace_startup("entry page requested");
    load_desktop_theme();
    trace_startup("toolkit theme loaded");

    gtk_container_add(GTK_CONTAINER(p.window), GTK_WIDGET(p.view));
    if (!config.accepts_file_drops) gtk_drag_dest_unset(GTK_WIDGET(p.view));
    gtk_window_set_title(window, std::string(config.title).c_str());
    gtk_window_set_default_size(window, config.width, config.height);
    GdkGeometry limits{};
    limits.min_width = config.min_width;
    limits.min_height = config.min_height;
    gtk_window_set_geometry_hints(window, nullptr, &limits, GDK_HINT_MIN_SIZE);
    gtk_window_set_position(window, config.centred ? GTK_WIN_POS_CENTER : GTK_WIN_POS_NONE);
    gtk_window_set_resizable(window, config.resizable);
    gtk_window_set_decorated(window, config.decorations);
    gtk_window_set_deletable(window, config.closable);
    gtk_window_set_keep_above(window, config.always_on_top);
    gtk_window_set_skip_taskbar_hint(window, config.skip_taskbar);
    gtk_window_set_accept_focus(window, config.focus);
    gtk_window_set_focus_on_map(window, config.focus);
    const GObjectPtr<GdkPixbuf> icon(window_icon(context));
    gtk_window_set_icon(window, icon.get());
    if (config.visible) {
        gtk_widget_show_all(p.window);
        if (config.focus) gtk_widget_grab_focus(GTK_WIDGET(p.view));
    }
    trace_startup("window shown");
}

Shell::~Shell() = default;

GtkWindow* Shell::window() const noexcept { return parts_->window ? GTK_WINDOW(parts_->window) : nullptr; }

WebKitWebView* Shell::web_view() const noexcept { return parts_->view; }

bool Shell::is_open() const noexcept { return parts_->open; }

void Shell::run() {
    if (!parts_->open) return;
    parts_->running = true;
    gtk_main();
    parts_->running = false;
}

namespace {

class WebKitGtkPlatform final : public Platform {
public:
    int run(const AppContext& context, const CommandHandler& handler) override {
        Shell shell(context, handler);
        shell.run();
        return 0;
    }
};

}  // namespace

std::unique_ptr<Platform> make_platform() { return std::make_unique<WebKitGtkPlatform>(); }

}  // namespace qivo::webkitgtk
