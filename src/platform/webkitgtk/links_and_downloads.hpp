#pragma once
// What happens to addresses the interface does not show itself: web pages,
// new windows and tel:/mailto: links go to the system's default handler (when
// the address policy allows them), downloads go to the user's download folder.

#include "core/application.hpp"

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

namespace qivo::webkitgtk {

void route_links(WebKitWebView* view, const AppContext& context);
void route_downloads(WebKitWebContext* web_context);

// Hands `address` to the system's default handler as the address policy
// allows it (a refused address is dropped).
void open_externally(const AppContext& context, std::string_view address);

// The user's download folder (created when missing).
[[nodiscard]] std::string download_folder();

}  // namespace qivo::webkitgtk
