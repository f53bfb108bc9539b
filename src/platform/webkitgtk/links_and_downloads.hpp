#pragma once
// What happens to addresses the interface does not show itself: the ones its
// own top frame asks the shell to open (its links, window.open and
// __QIVO_SHELL__.open) go to the system's default handler when the address
// policy allows them; every other navigation away from the page and every new
// window is ignored. Downloads go to the user's download folder.

#include "core/application.hpp"

#include <webkit2/webkit2.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qivo::webkitgtk {

void route_links(WebKitWebView* view, const AppContext& context);
void route_downloads(WebKitWebContext* web_context);

// Called once with nothing when an application took the address, or with why
// nothing opened.
using HandoverDone = std::function<void(const std::optional<std::string>& failure)>;

// Hands `address` to the system's default handler as the address policy
// allows it; a refused address is handed to no one.
void open_externally(const AppContext& context, std::string_view address, HandoverDone done);

// The user's download folder (created when missing).
[[nodiscard]] std::string download_folder();

}  // namespace qivo::webkitgtk
