#pragma once
// Drives the real shell for the end-to-end tests: spins the GLib loop, runs
// scripts in the page and waits for the window to change.

#include "core/application.hpp"
#include "platform/webkitgtk/shell.hpp"

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace qivo::test {

using namespace std::chrono_literals;

// Runs the main loop until `done` is true; false on time-out.
bool spin_until(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s);
void spin_for(std::chrono::milliseconds duration);

// A file's whole text; "" when it is missing or cannot be read.
std::string read_text(const std::filesystem::path& path);

// Launches may finish in any order: the default application's log as a set of lines.
std::multiset<std::string> lines(const std::string& text);

// What the test session's default application was given (its opened.log)
// once `sentinel`, opened last, has arrived.
std::string opened_after(const std::string& sentinel);

// The lines the test session's default application was given, once they are
// `expected` (or time ran out), and a moment later: each launch writes its
// line when its process gets to it, in no set order.
std::multiset<std::string> opened_lines(const std::string& expected);

// Runs `body` as an async function in the page and returns its result as JSON
// text. Throws std::runtime_error when the script throws or time runs out.
std::string run_js(WebKitWebView* view, const std::string& body, std::chrono::milliseconds timeout = 10s);

// Waits until the interface has mounted into #app.
void wait_until_mounted(WebKitWebView* view);

// Waits until the page has finished loading (for fixture pages).
void wait_until_loaded(WebKitWebView* view);

// Runs the condition (a script body returning true or false) until it holds; throws on time-out.
void wait_for(WebKitWebView* view, const std::string& condition, std::chrono::milliseconds timeout = 20s);

// Opens `path` as a fresh page load of the interface and waits until it shows `ready` (an expression).
void load_interface(WebKitWebView* view, const std::string& path, const std::string& ready);

// Script bodies: click the first enabled button whose text contains `label`; whether there is one.
std::string click_button(const std::string& label);
std::string has_button(const std::string& label);

// From any page of the interface to the single-store demo's dashboard, with
// the server address pointing at a closed port so that nothing leaves this machine.
void start_single_store_demo(WebKitWebView* view);

// A loopback port with nobody listening: the interface's server requests are
// refused at once instead of leaving this machine.
int closed_loopback_port();

// A press and release of the mouse's left button at (x, y) of the web view, as
// the toolkit delivers a user's click (the page sees a user gesture).
void click_at(WebKitWebView* view, int x, int y);

// When QIVO_E2E_SHOTS names a folder: the window as the X display shows it,
// frame included, saved there as `name`.png, to be looked at.
void save_screenshot(GtkWindow* window, const std::string& name);

// Size of the web view's page, as the page sees it ("[width,height]").
std::string page_size(WebKitWebView* view);

// The shell's start-up as `main` does it, on any context.
struct RunningShell {
    explicit RunningShell(const AppContext& context = embedded_context());
    webkitgtk::Shell shell;
    WebKitWebView* view() const { return shell.web_view(); }
    GtkWindow* window() const { return shell.window(); }
};

}  // namespace qivo::test
