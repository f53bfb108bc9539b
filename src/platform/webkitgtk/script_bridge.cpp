/*
 * Injects a page script that exposes the command channel to the interface's top frame, and answers
 * that frame's messages. The constructor fills in the script's token and window label, limits
 * injection to the origin's addresses at document start, and connects on_message to the content
 * manager. on_message wraps the engine's reply in a shared PendingReply and passes it to answer.
 * answer checks the message and its token, then either hands an address to open_externally or runs
 * the command handler; each reply is a JSON record whose "refused" field says which outcome it
 * carries. The destructor disconnects the signal and unregisters the handler.
 */
#include "platform/webkitgtk/script_bridge.hpp"

#include "core/channel_message.hpp"
#include "platform/webkitgtk/links_and_downloads.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>

namespace qivo::webkitgtk {
namespace {

constexpr const char* handler_name = "qivoIpc";

// __QIVO_IPC__(cmd, args) posts to the message handler and resolves with the
// shell's reply record; __QIVO_SHELL__.invoke turns a refusal into a rejection
// with its text. __QIVO_SHELL__.open(address) resolves once the system's
// default application took the address and rejects with why nothing opened.
// window.open and a click on a link of this page to a web, mail or phone
// address hand it to the shell the same way, so that only this frame's
// addresses reach the default handler, also after an await (the engine's own
// window.open is refused and its navigations away from the page are ignored,
// in every frame).
constexpr const char* bridge_script = R"JS((() => {
  const channel = window.webkit.messageHandlers.qivoIpc;
  const token = %TOKEN%;
  const define = (name, value) =>
    Object.defineProperty(window, name, { value: Object.freeze(value), enumerable: false, configurable: false, writable: false });
  const post = (message) =>
    new Promise((resolve) => resolve(channel.postMessage(JSON.stringify({ token, ...message })))).then((text) => JSON.parse(text));
  const settle = (reply) => (reply.refused ? Promise.reject(reply.error) : reply.value);
  const ipc = (cmd, args) => post({ cmd: String(cmd), args: args === undefined ? null : args });
  const invoke = (cmd, args) => ipc(cmd, args).then(settle);
  const openAddress = (address) =>
    new Promise((resolve) => resolve(new URL(String(address), location.href).href)).then((href) => post({ open: href })).then(settle);
  const open = (address) => {
    // not an address, or refused: nothing opens, as in a browser that refuses it
    if (address !== undefined && address !== '') openAddress(address).catch(() => null);
    return null;
  };
  const leavesThePage = /^(https?|mailto|tel):$/;
  const follow = (event) => {
    if (event.type === 'auxclick' && event.button !== 1) return;
    const link = event.target instanceof Element ? event.target.closest('a[href], area[href]') : null;
    if (!link || !leavesThePage.test(link.protocol)) return;
    event.preventDefault();
    open(link.href);
  };
  window.addEventListener('click', follow, true);
  window.addEventListener('auxclick', follow, true);
  define('__QIVO_IPC__', ipc);
  define('__QIVO_SHELL__', { invoke, open: openAddress });
  define('__QIVO_WINDOW__', { label: %LABEL% });
  define('open', open);
})();)JS";

// Four 32-bit draws, each written as eight hex digits, give a 32-character token. Each snprintf's
// terminator is overwritten by the next draw, and the last one lands in the 33rd slot.
std::string random_token() {
    std::random_device device;
    std::array<char, 33> text{};
    for (int i = 0; i < 4; ++i) std::snprintf(text.data() + i * 8, 9, "%08x", device());
    return text.data();
}

// Only the first occurrence is replaced. `find` must succeed: with npos, `replace` throws
// std::out_of_range.
std::string replace(std::string text, std::string_view marker, const std::string& value) {
    text.replace(text.find(marker), marker.size(), value);
    return text;
}

std::string refusal(const std::string& message) {
    // ordered_json keeps "refused" before "error", in the same order as the hand-written success
    // records.
    return nlohmann::ordered_json{{"refused", true}, {"error", message}}.dump();
}

// The page's pending call: answered once, now or when the answer is known.
class PendingReply {
public:
    // Both the reply and the JS context are referenced, so the answer can be sent after on_message
    // returns. The destructor releases both.
    PendingReply(WebKitScriptMessageReply* reply, JSCContext* context)
        : reply_(webkit_script_message_reply_ref(reply)), context_(JSC_CONTEXT(g_object_ref(context))) {}
    ~PendingReply() {
        webkit_script_message_reply_unref(reply_);
        g_object_unref(context_);
    }
    PendingReply(const PendingReply&) = delete;
    PendingReply& operator=(const PendingReply&) = delete;

    // The answer goes back as a JS string, which the page script parses with JSON.parse.
    void send(const std::string& text) const {
        JSCValue* value = jsc_value_new_string(context_, text.c_str());
        webkit_script_message_reply_return_value(reply_, value);
        g_object_unref(value);
    }

private:
    WebKitScriptMessageReply* reply_;
    JSCContext* context_;
};

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
    auto& bridge = *static_cast<ScriptBridge*>(data);
    std::string message;
    // A message that is not a string leaves `message` empty and goes to answer like any other.
    if (jsc_value_is_string(value)) {
        char* text = jsc_value_to_string(value);
        message = text;
        g_free(text);
    }
    // Shared ownership lets an asynchronous open keep the reply alive until its callback runs; the
    // last copy to go releases it.
    const auto pending = std::make_shared<const PendingReply>(reply, jsc_value_get_context(value));
    bridge.answer(message, [pending](const std::string& answer) { pending->send(answer); });
    // Returning TRUE tells the engine the reply is taken care of, either now or later.
    return TRUE;
}

}  // namespace

ScriptBridge::ScriptBridge(WebKitUserContentManager* content, const AppContext& context, CommandHandler handler,
                           WindowControl& window)
    : content_(content), context_(context), handler_(std::move(handler)), window_(window), token_(random_token()) {
    // Both values are JSON-encoded, so they enter the script as quoted, escaped string literals.
    const std::string source = replace(replace(bridge_script, "%TOKEN%", nlohmann::json(token_).dump()), "%LABEL%",
                                       nlohmann::json(context.window.label).dump());
    const std::string origin_pattern = origin_address(context.origin) + "/*";
    const std::array<const gchar*, 2> allow{origin_pattern.c_str(), nullptr};
    // Injecting into the top frame only, and only on the origin's addresses, keeps the channel and
    // token out of other frames and foreign pages.
    WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow.data(),
                                                      nullptr);
    webkit_user_content_manager_add_script(content_, script);
    webkit_user_script_unref(script);

    // The signal detail "qivoIpc" must match handler_name. The signal is connected before the name
    // is registered.
    signal_ = g_signal_connect(content_, "script-message-with-reply-received::qivoIpc", G_CALLBACK(on_message), this);
    webkit_user_content_manager_register_script_message_handler_with_reply(content_, handler_name, nullptr);
}

ScriptBridge::~ScriptBridge() {
    g_signal_handler_disconnect(content_, signal_);
    webkit_user_content_manager_unregister_script_message_handler(content_, handler_name);
}

void ScriptBridge::answer(const std::string& message, const std::function<void(const std::string&)>& reply) {
    const auto call = read_channel_message(message, {context_.security.command_message_max_length,
                                                      context_.security.command_message_max_depth});
    if (!call) return reply(refusal("malformed command message"));
    // The token reaches a page only through the injected script, so messages sent without it are
    // refused.
    if (call->token != token_) return reply(refusal("commands are refused to this page"));
    if (call->open) {
        open_externally(context_, *call->open, [reply](const std::optional<std::string>& failure) {
            // A successful open resolves to null. A failure becomes a refusal, which the page
            // script turns into a rejection carrying the reason.
            reply(failure ? refusal(*failure) : R"({"refused":false,"value":null})");
        });
        return;
    }
    // Any call that is not an open is run as a command. answer.text is inserted into the record as
    // it stands, so it must already be JSON text.
    const CommandReply answer = handler_(window_, *call->command, call->args);
    if (answer.refused) return reply(refusal(answer.text));
    reply(R"({"refused":false,"value":)" + answer.text + "}");
}

}  // namespace qivo::webkitgtk
