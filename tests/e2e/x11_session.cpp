/*
 * Runs a window manager for end-to-end tests on an X display: openbox is launched as a GLib
 * subprocess, and spin_until waits for a fresh Xlib check to see it register on the root window,
 * retrying or reporting diagnostics otherwise. A successful start must be paired with
 * stop_window_manager, which terminates, reaps and releases the process. A separate helper reads a
 * GTK window's WM_NORMAL_HINTS straight from X to expose its minimum size.
 */
#include "x11_session.hpp"

#include "harness.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

#include <csignal>
#include <iostream>

namespace qivo::test {
namespace {

// Each call opens its own connection, so it can be called repeatedly; a manager counts as running
// once the root's _NET_SUPPORTING_WM_CHECK holds exactly one window.
bool window_manager_running() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data) == Success &&
                       count == 1;
    // Data may be allocated even when count is not 1, so it is freed regardless of the outcome.
    if (data) XFree(data);
    XCloseDisplay(display);
    return found;
}

}  // namespace

GSubprocess* start_window_manager(const std::string& log_path) {
    // On a loaded machine openbox has been seen to sit silent without taking
    // over a fresh display; a new start is tried, with what it said reported.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        GSubprocessLauncher* launcher = g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_STDOUT_SILENCE);
        g_subprocess_launcher_set_stderr_file_path(launcher, log_path.c_str());
        GError* error = nullptr;
        GSubprocess* process = g_subprocess_launcher_spawn(launcher, &error, "openbox", "--sm-disable", nullptr);
        g_object_unref(launcher);
        if (!process) {
            std::cerr << "cannot start the window manager openbox (Debian package openbox): " << error->message << '\n';
            g_error_free(error);
            return nullptr;
        }
        // On success the caller owns the process; on timeout it is stopped and a new one launched,
        // at most three times.
        if (spin_until(window_manager_running, std::chrono::seconds(10))) return process;
        // No identifier once openbox has exited; it then writes why to its own log in the cache directory.
        const char* pid = g_subprocess_get_identifier(process);
        const char* cache = g_getenv("XDG_CACHE_HOME");
        std::cerr << "openbox (attempt " << attempt << ", "
                  << (pid ? "running, waiting in " + read_text(std::string("/proc/") + pid + "/wchan") : std::string("exited"))
                  << ") did not take over the display " << (g_getenv("DISPLAY") ? g_getenv("DISPLAY") : "")
                  << "; its messages:\n" << read_text(log_path)
                  << (cache ? read_text(std::string(cache) + "/openbox/openbox.log") : std::string()) << '\n';
        stop_window_manager(process);
    }
    return nullptr;
}

// Blocks until openbox exits so none outlives the test, then drops the reference.
void stop_window_manager(GSubprocess* process) {
    g_subprocess_send_signal(process, SIGTERM);
    g_subprocess_wait(process, nullptr, nullptr);
    g_object_unref(process);
}

std::optional<std::pair<int, int>> minimum_size_hint(GtkWindow* window) {
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
    XSizeHints hints{};
    long supplied = 0;
    // A zero result means the property is absent or unreadable.
    if (!XGetWMNormalHints(GDK_WINDOW_XDISPLAY(gdk), GDK_WINDOW_XID(gdk), &hints, &supplied)) return std::nullopt;
    // Without PMinSize the min_width and min_height fields carry no meaning.
    if (!(hints.flags & PMinSize)) return std::nullopt;
    return std::pair{hints.min_width, hints.min_height};
}

}  // namespace qivo::test
