#pragma once
// The native commands' view of the GTK main window.

#include "core/commands.hpp"

#include <gtk/gtk.h>

namespace qivo::webkitgtk {

class GtkWindowControl final : public WindowControl {
public:
    explicit GtkWindowControl(GtkWindow* window) noexcept : window_(window) {}

    std::optional<bool> is_maximized() override;
    void maximize() override;
    void unmaximize() override;
    void minimize() override;
    void request_close() override;

private:
    GtkWindow* window_;
};

}  // namespace qivo::webkitgtk
