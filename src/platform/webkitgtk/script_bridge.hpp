#pragma once
// The page's way to the native commands: the injected globals and the script
// message handler that answers them.

#include "core/application.hpp"

#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <string>

namespace qivo::webkitgtk {

class ScriptBridge {
public:
    // Adds the document-start script (top frame, page origin only) and the
    // message handler to `content`. Replies go to `window`'s commands.
    ScriptBridge(WebKitUserContentManager* content, const AppContext& context, CommandHandler handler,
                 WindowControl& window);
    ~ScriptBridge();
    ScriptBridge(const ScriptBridge&) = delete;
    ScriptBridge& operator=(const ScriptBridge&) = delete;

    // Calls `reply` once with the text the page's channel receives for one
    // message: at once for a command, once the default handler took or
    // refused it for an address to open.
    void answer(const std::string& message, const std::function<void(const std::string&)>& reply);

private:
    WebKitUserContentManager* content_;
    const AppContext& context_;
    CommandHandler handler_;
    WindowControl& window_;
    std::string token_;  // only the injected script knows it: frames of other origins cannot call
    gulong signal_ = 0;
};

}  // namespace qivo::webkitgtk
