#pragma once
// The WebKitGTK backend: the main window with its web view on the shell's
// origin, the script bridge, link and download routing, and the event loop.

#include "core/application.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>

namespace qivo::webkitgtk {

class Shell {
public:
    // Opens the main window and starts loading the entry page. Throws
    // StartupError when there is no display or the web view cannot be made.
    // `context` must outlive the shell.
    Shell(const AppContext& context, CommandHandler handler);
    ~Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    [[nodiscard]] GtkWindow* window() const noexcept;
    [[nodiscard]] WebKitWebView* web_view() const noexcept;
    [[nodiscard]] bool is_open() const noexcept;

    // Runs the event loop until the main window is closed.
    void run();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

std::unique_ptr<Platform> make_platform();

}  // namespace qivo::webkitgtk
