#pragma once
// What happens to addresses the interface does not show itself: new windows
// and tel:/mailto: links go to the system's default handler (when the
// address policy allows them), downloads go to the user's download folder.

#include "core/application.hpp"

#include <webkit2/webkit2.h>

#include <string>

namespace qivo::webkitgtk {

void route_links(WebKitWebView* view, const AppContext& context);
void route_downloads(WebKitWebContext* web_context);

// The user's download folder (created when missing).
[[nodiscard]] std::string download_folder();

}  // namespace qivo::webkitgtk
