#pragma once
// The X session around the end-to-end tests (kept apart: Xlib's macros clash
// with GoogleTest's names).

#include <gtk/gtk.h>

#include <optional>
#include <utility>

namespace qivo::test {

// Starts openbox and waits until it manages the display; 0 on failure.
GPid start_window_manager();

// The minimum size the window manager is told to enforce (WM_NORMAL_HINTS).
std::optional<std::pair<int, int>> minimum_size_hint(GtkWindow* window);

}  // namespace qivo::test
