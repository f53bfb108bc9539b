#pragma once
// Owning pointer for GObject references.

#include <glib-object.h>

#include <memory>

namespace qivo::webkitgtk {

struct GObjectUnref {
    void operator()(gpointer object) const noexcept {
        if (object) g_object_unref(object);
    }
};

template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

}  // namespace qivo::webkitgtk
