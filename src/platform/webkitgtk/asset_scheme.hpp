#pragma once
// Serves the page origin from the embedded asset table.

#include "core/application.hpp"

#include <webkit2/webkit2.h>

namespace qivo::webkitgtk {

// Registers the origin's scheme on `web_context` as secure and CORS-enabled
// and answers every request on it from `context.assets`. `context` must
// outlive the web context.
void register_asset_scheme(WebKitWebContext* web_context, const AppContext& context);

}  // namespace qivo::webkitgtk
