#include "platform/webkitgtk/script_bridge.hpp"

#include "core/channel_message.hpp"
#include "platform/webkitgtk/links_and_downloads.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <random>

namespace qivo::webkitgtk {
namespace {

constexpr const char* handler_name = "qivoIpc";

// __QIVO_IPC__(cmd, args) posts to the message handler and resolves with the
// shell's reply record; __QIVO_SHELL__.invoke turns a refusal into a rejection
// with its text. window.open hands its address to the shell the same way, so
// only this frame's windows reach the default handler, and also after an await
// (the engine's own window.open is refused in every frame).
constexpr const char* bridge_script = R"JS((() => {
  const channel = window.webkit.messageHandlers.qivoIpc;
  const token = %TOKEN%;
  const define = (name, value) =>
    Object.defineProperty(window, name, { value: Object.freeze(value), enumerable: false, configurable: false, writable: false });
  const ipc = (cmd, args) =>
    new Promise((resolve) => resolve(channel.postMessage(JSON.stringify({ token, cmd: String(cmd), args: args === undefined ? null : args }))))
      .then((text) => JSON.parse(text));
  const invoke = (cmd, args) => ipc(cmd, args).then((reply) => (reply.refused ? Promise.reject(reply.error) : reply.value));
  const open = (address) => {
    try {
      if (address !== undefined && address !== '') channel.postMessage(JSON.stringify({ token, open: new URL(String(address), location.href).href })).catch(() => null);
    } catch {
      // not an address: nothing opens, as in a browser that refuses it
    }
    return null;
  };
  define('__QIVO_IPC__', ipc);
  define('__QIVO_SHELL__', { invoke });
  define('__QIVO_WINDOW__', { label: %LABEL% });
  define('open', open);
})();)JS";

std::string random_token() {
    std::random_device device;
    std::array<char, 33> text{};
    for (int i = 0; i < 4; ++i) std::snprintf(text.data() + i * 8, 9, "%08x", device());
    return text.data();
}

std::string replace(std::string text, std::string_view marker, const std::string& value) {
    text.replace(text.find(marker), marker.size(), value);
    return text;
}

std::string refusal(const std::string& message) {
    return nlohmann::ordered_json{{"refused", true}, {"error", message}}.dump();
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
    auto& bridge = *static_cast<ScriptBridge*>(data);
    std::string message;
    if (jsc_value_is_string(value)) {
        char* text = jsc_value_to_string(value);
        message = text;
        g_free(text);
    }
    const std::string answer = bridge.answer(message);
    JSCValue* result = jsc_value_new_string(jsc_value_get_context(value), answer.c_str());
    webkit_script_message_reply_return_value(reply, result);
    g_object_unref(result);
    return TRUE;
}

}  // namespace

ScriptBridge::ScriptBridge(WebKitUserContentManager* content, const AppContext& context, CommandHandler handler,
                           WindowControl& window)
    : content_(content), context_(context), handler_(std::move(handler)), window_(window), token_(random_token()) {
    const std::string source = replace(replace(bridge_script, "%TOKEN%", nlohmann::json(token_).dump()), "%LABEL%",
                                       nlohmann::json(context.window.label).dump());
    const std::string origin_pattern = origin_address(context.origin) + "/*";
    const std::array<const gchar*, 2> allow{origin_pattern.c_str(), nullptr};
    WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow.data(),
                                                      nullptr);
    webkit_user_content_manager_add_script(content_, script);
    webkit_user_script_unref(script);

    signal_ = g_signal_connect(content_, "script-message-with-reply-received::qivoIpc", G_CALLBACK(on_message), this);
    webkit_user_content_manager_register_script_message_handler_with_reply(content_, handler_name, nullptr);
}

ScriptBridge::~ScriptBridge() {
    g_signal_handler_disconnect(content_, signal_);
    webkit_user_content_manager_unregister_script_message_handler(content_, handler_name);
}

std::string ScriptBridge::answer(const std::string& message) {
    const auto call = read_channel_message(message, {context_.security.command_message_max_length,
                                                      context_.security.command_message_max_depth});
    if (!call) return refusal("malformed command message");
    if (call->token != token_) return refusal("commands are refused to this page");
    if (call->open) {
        open_externally(context_, *call->open);
        return R"({"refused":false,"value":null})";
    }
    const CommandReply reply = handler_(window_, *call->command, call->args);
    if (reply.refused) return refusal(reply.text);
    return R"({"refused":false,"value":)" + reply.text + "}";
}

}  // namespace qivo::webkitgtk
