#pragma once
// The native commands the page may call through the shell's interface object.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace qivo {

// What a command may do to the calling window; implemented by the platform.
class WindowControl {
public:
    virtual ~WindowControl() = default;
    // Nothing when the state cannot be read.
    [[nodiscard]] virtual std::optional<bool> is_maximized() = 0;
    virtual void maximize() = 0;
    virtual void unmaximize() = 0;
    virtual void minimize() = 0;
    // Queued on the event loop: takes effect after the reply, like a user's close.
    virtual void request_close() = 0;
};

// A command's answer: the reply as JSON text, or the refusal text.
struct CommandReply {
    bool refused = false;
    std::string text;

    static CommandReply value(const nlohmann::ordered_json& reply) { return {false, reply.dump()}; }
    static CommandReply refusal(std::string message) { return {true, std::move(message)}; }
};

[[nodiscard]] nlohmann::ordered_json desktop_env_info();

// Names are compared exactly; arguments play no part in any command.
CommandReply invoke_handler(WindowControl& window, std::string_view name, const nlohmann::json& args);

}  // namespace qivo
