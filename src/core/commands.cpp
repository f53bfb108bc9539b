/*
 * Dispatches the page's commands by exact name to window operations or the environment report,
 * answering null for window commands even when the operation fails, and a refusal for any unknown
 * name.
 */
#include "core/commands.hpp"

#include "core/app_config.hpp"

#include <string>

namespace qivo {
namespace {

// A failing window operation is dropped: the page gets null all the same.
template <typename Operation>
void quietly(Operation&& operation) noexcept {
    try {
        operation();
    } catch (...) {
    }
}

}  // namespace

nlohmann::ordered_json desktop_env_info() {
    nlohmann::ordered_json info;
    info["environment"] = environment_word;
    info["platform"] = reported_platform;
    info["app_version"] = package_info.version;
    return info;
}

CommandReply invoke_handler(WindowControl& window, std::string_view name, const nlohmann::json& /*args*/) {
    if (name == "toggle_maximize") {
        quietly([&] {
            // When the state cannot be read, nothing is changed and the page still gets null.
            if (const auto maximized = window.is_maximized()) {
                if (*maximized) window.unmaximize();
                else window.maximize();
            }
        });
        return CommandReply::value(nullptr);
    }
    if (name == "exit_application") {
        // Only queues the close; the reply is sent before the window goes.
        quietly([&] { window.request_close(); });
        return CommandReply::value(nullptr);
    }
    if (name == "minimize_application") {
        quietly([&] { window.minimize(); });
        return CommandReply::value(nullptr);
    }
    if (name == "get_desktop_environment") return CommandReply::value(desktop_env_info());
    // The refusal text echoes the name the page sent.
    return CommandReply::refusal("command " + std::string(name) + " not found");
}

}  // namespace qivo
