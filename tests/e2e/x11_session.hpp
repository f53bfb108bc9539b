#pragma once
// The X session around the end-to-end tests (kept apart: Xlib's macros clash
// with GoogleTest's names).

#include <gtk/gtk.h>

#include <optional>
#include <string>
#include <utility>

namespace qivo::test {

// Starts openbox (its messages go to `log_path`) and waits until it manages
// the display; nullptr on failure.
GSubprocess* start_window_manager(const std::string& log_path);
void stop_window_manager(GSubprocess* process);

// The minimum size the window manager is told to enforce (WM_NORMAL_HINTS).
std::optional<std::pair<int, int>> minimum_size_hint(GtkWindow* window);

}  // namespace qivo::test
