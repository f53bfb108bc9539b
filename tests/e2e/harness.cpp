/*
 * Helpers that drive a live WebKitGTK shell from tests by pumping the default GLib main context.
 * spin_until is the waiting primitive: run_js, wait_for, wait_until_mounted and the launch-log
 * readers all repeat a check through it until the check holds or its deadline passes. Scripts go
 * to the page as async function bodies, and their results come back as JSON text through an
 * outcome the callback shares. Script failures and time-outs become std::runtime_error. The launch
 * log in the test home is reread whole on each check and compared as a multiset of lines, so
 * launches may land in any order.
 */
#include "harness.hpp"

#include "e2e_env.hpp"

#include <gio/gio.h>

#include <cstdlib>

#include <fstream>
#include <sstream>

#include <memory>
#include <stdexcept>
#include <thread>

namespace qivo::test {

// A stream that failed to open yields no characters, so a missing file gives an empty string
// rather than an exception. The whole file is read on every call, which is how the polling helpers
// see lines appended since the last look.
std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Duplicates are kept, so two identical launches count twice, and a last line without a newline
// still counts. For example, "a\nb\na" gives {a, a, b}, and empty text gives an empty set.
std::multiset<std::string> lines(const std::string& text) {
    std::multiset<std::string> set;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) set.insert(line);
    return set;
}

std::string opened_after(const std::string& sentinel) {
    const std::filesystem::path log = e2e_home() / "opened.log";
    // The check is a substring search over the whole log, so the sentinel may sit on any line; the
    // log is reread on each turn of the loop.
    const bool arrived = spin_until([&] { return read_text(log).find(sentinel) != std::string::npos; });
    spin_for(std::chrono::milliseconds(300));  // a launch started before the sentinel's would show here
    // On time-out the log is still returned, but with a prefix, so the caller's equality or
    // starts_with check fails and prints the log's content.
    return arrived ? read_text(log) : "no " + sentinel + " in: " + read_text(log);
}

std::multiset<std::string> opened_lines(const std::string& expected) {
    const std::filesystem::path log = e2e_home() / "opened.log";
    // The expected text goes through the same line splitting, so launch order never matters, only
    // which lines appear and how many times.
    const std::multiset<std::string> wanted = lines(expected);
    (void)spin_until([&] { return lines(read_text(log)) == wanted; });
    spin_for(std::chrono::milliseconds(300));  // a launch that should not have been made would show here
    // The log is read again after the pause rather than reused from the wait, so an extra line
    // that landed late makes the comparison fail.
    return lines(read_text(log));
}

// done is checked before the first iteration, so a condition that is already true returns at once
// without running the loop. Each iteration may block and dispatches the test's own callbacks, such
// as script results, HTTP handlers and signals. The deadline is only checked between iterations,
// so one long dispatch can run past it.
bool spin_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // A ticking source wakes the blocking iteration so the deadline is seen.
    const guint tick = g_timeout_add(10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
    bool ok = done();
    while (!ok && std::chrono::steady_clock::now() < deadline) {
        g_main_context_iteration(nullptr, TRUE);
        ok = done();
    }
    // Removed before returning so that each call leaves no timer behind; the 10 ms tick means a
    // passed deadline is noticed within about one tick.
    g_source_remove(tick);
    return ok;
}

// The condition is never true, so the loop runs for the whole duration and events keep being
// dispatched, unlike a thread sleep.
void spin_for(std::chrono::milliseconds duration) {
    (void)spin_until([] { return false; }, duration);
}

namespace {

// Shared by run_js and the completion callback. done is set only in the callback, and once it is
// set, error is non-empty exactly when the script failed.
struct ScriptOutcome {
    bool done = false;
    std::string json;
    std::string error;
};

void on_script_done(GObject* source, GAsyncResult* result, gpointer data) {
    // The callback takes ownership of the heap shared_ptr made in run_js and deletes it on return.
    // The outcome therefore stays alive even when run_js has already thrown on time-out and the
    // result arrives later.
    const std::unique_ptr<std::shared_ptr<ScriptOutcome>> holder(static_cast<std::shared_ptr<ScriptOutcome>*>(data));
    ScriptOutcome& outcome = **holder;
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
    // A null result means the script threw or the call failed; the GError message, when there is
    // one, becomes the error text.
    if (!value) {
        outcome.error = error ? error->message : "unknown script error";
        if (error) g_error_free(error);
    } else {
        // undefined has no JSON form, so it is reported as the word undefined. Every other value
        // goes through jsc_value_to_json with no indentation, so true comes back as true and a
        // string comes back quoted.
        gchar* json = jsc_value_is_undefined(value) ? nullptr : jsc_value_to_json(value, 0);
        outcome.json = json ? json : "undefined";
        g_free(json);
        g_object_unref(value);
    }
    outcome.done = true;
}

}  // namespace

// body is a function body, so it must use return to give a result and may use await. The -1 length
// means the text is read up to its terminating NUL.
std::string run_js(WebKitWebView* view, const std::string& body, std::chrono::milliseconds timeout) {
    auto outcome = std::make_shared<ScriptOutcome>();
    webkit_web_view_call_async_javascript_function(view, body.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                                                   on_script_done, new std::shared_ptr<ScriptOutcome>(outcome));
    // Spinning the loop is what lets on_script_done be dispatched; without it, done would never
    // change. The time-out is checked before the error.
    if (!spin_until([&] { return outcome->done; }, timeout)) throw std::runtime_error("script timed out: " + body);
    if (!outcome->error.empty()) throw std::runtime_error("script failed: " + outcome->error + " in: " + body);
    return outcome->json;
}

void wait_until_mounted(WebKitWebView* view) {
    const bool mounted = spin_until([&] {
        try {
            // The 2 s limit for each attempt keeps one stuck script from using up the 15 s budget,
            // and only the exact JSON text true counts as mounted.
            return run_js(view, "const app = document.getElementById('app'); return !!app && app.childElementCount > 0;",
                          2s) == "true";
        } catch (const std::runtime_error&) {
            return false;  // the page is still being replaced
        }
    }, 15s);
    if (!mounted) throw std::runtime_error("the interface did not mount");
}

void wait_until_loaded(WebKitWebView* view) {
    // Both checks are needed: a view that has not started any load also reports that it is not
    // loading, but it then has no URI.
    if (!spin_until([&] { return !webkit_web_view_is_loading(view) && webkit_web_view_get_uri(view); }, 15s))
        throw std::runtime_error("the page did not load");
}

void wait_for(WebKitWebView* view, const std::string& condition, std::chrono::milliseconds timeout) {
    const bool held = spin_until([&] {
        try {
            // Any script error counts as not yet held, so a condition that touches an element not
            // yet rendered simply retries until time runs out.
            return run_js(view, condition, 2s) == "true";
        } catch (const std::runtime_error&) {
            return false;
        }
    }, timeout);
    if (!held) throw std::runtime_error("never held: " + condition);
}

// Opens `path` as a fresh page load of the interface and waits until it shows `ready`.
void load_interface(WebKitWebView* view, const std::string& path, const std::string& ready) {
    // The marker lives on the current window object, and a real page load replaces that object, so
    // the marker's absence proves a full load happened rather than an in-page route change. The
    // setTimeout lets this script return before the page goes away.
    run_js(view, "window.__left_behind = true; setTimeout(() => location.assign('" + path + "'), 0); return null;");
    // ready is wrapped in parentheses so that an expression containing || is combined with the
    // marker check as a whole.
    wait_for(view, "return window.__left_behind === undefined && (" + ready + ");");
}

// Labels match by substring, so "Send" would also match "Send Report". The first enabled match in
// document order is clicked, and the thrown Error makes run_js fail with the label in its message.
std::string click_button(const std::string& label) {
    return "const button = [...document.querySelectorAll('button')].find((b) => b.textContent.includes('" + label +
           "') && !b.disabled);"
           "if (!button) throw new Error('no button " + label + "');"
           "button.click(); return null;";
}

std::string has_button(const std::string& label) {
    return "return [...document.querySelectorAll('button')].some((b) => b.textContent.includes('" + label +
           "') && !b.disabled);";
}

// Both storages are cleared first so that no earlier session carries over. The endpoint is stored
// before the reload, so the freshly loaded interface starts with it.
void start_single_store_demo(WebKitWebView* view) {
    run_js(view, "localStorage.clear(); sessionStorage.clear();"
                 "localStorage.setItem('qivo_custom_api_endpoint', 'http://127.0.0.1:" +
                     std::to_string(closed_loopback_port()) + "/api/v1');"
                 "return null;");
    load_interface(view, "/welcome", "document.body.textContent.includes('Try Demo')");
    run_js(view, click_button("Try Demo"));
    // The launch button is waited for because it only appears after Try Demo has been handled.
    wait_for(view, has_button("Launch Single-Store Demo"));
    run_js(view, click_button("Launch Single-Store Demo"));
    wait_for(view, "return location.pathname === '/dashboard';");
}

int closed_loopback_port() {
    GSocket* socket = g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, nullptr);
    GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    GSocketAddress* any_port = g_inet_socket_address_new(loopback, 0);
    int port = 0;
    // Port 0 lets the system choose. If creating the socket or binding fails, port stays 0 and the
    // throw below reports it.
    if (socket && g_socket_bind(socket, any_port, TRUE, nullptr)) {
        GSocketAddress* bound = g_socket_get_local_address(socket, nullptr);
        port = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(bound));
        g_object_unref(bound);
    }
    g_object_unref(any_port);
    g_object_unref(loopback);
    // Dropping the last reference closes the socket and leaves the port without a listener.
    if (socket) g_object_unref(socket);
    if (port == 0) throw std::runtime_error("no loopback port");
    return port;
}

// The events are built by hand and handed straight to GTK, not sent through the display server.
// The view needs a realised GdkWindow, but the real pointer does not have to be over it.
void click_at(WebKitWebView* view, int x, int y) {
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(view));
    if (!window) throw std::runtime_error("the web view is not shown");
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(window)));
    for (const GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
        const std::unique_ptr<GdkEvent, decltype(&gdk_event_free)> event(gdk_event_new(type), gdk_event_free);
        // The event owns a reference to its window, which gdk_event_free releases, so one is taken
        // here for each of the two events.
        event->button.window = GDK_WINDOW(g_object_ref(window));
        event->button.time = GDK_CURRENT_TIME;
        event->button.x = x;
        event->button.y = y;
        event->button.button = 1;
        gdk_event_set_device(event.get(), pointer);
        gtk_main_do_event(event.get());
    }
}

// Without QIVO_E2E_SHOTS nothing is waited for or written, so runs that do not collect screenshots
// lose no time.
void save_screenshot(GtkWindow* window, const std::string& name) {
    const char* folder = std::getenv("QIVO_E2E_SHOTS");
    if (!folder) return;
    spin_for(std::chrono::milliseconds(300));  // painted
    GdkRectangle frame{};
    gdk_window_get_frame_extents(gtk_widget_get_window(GTK_WIDGET(window)), &frame);
    // The frame extents are in root-window coordinates and include decorations, so the capture is
    // read from the root window rather than the widget's own window.
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), frame.x, frame.y, frame.width, frame.height);
    if (!shot) throw std::runtime_error("the display cannot be read");
    const std::string path = (std::filesystem::path(folder) / (name + ".png")).string();
    const bool saved = gdk_pixbuf_save(shot, path.c_str(), "png", nullptr, nullptr);
    g_object_unref(shot);
    if (!saved) throw std::runtime_error("cannot write " + path);
}

// The page returns a two-element array, so the result is compact JSON such as [1366,768], the same
// text nlohmann's dump gives for that pair.
std::string page_size(WebKitWebView* view) { return run_js(view, "return [innerWidth, innerHeight];"); }

RunningShell::RunningShell(const AppContext& context) : shell(context, invoke_handler) {}

}  // namespace qivo::test
