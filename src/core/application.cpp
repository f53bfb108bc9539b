/*
 * Runs the platform with the registered command handler, refusing to start when none was set, and
 * builds the one-line fatal message shown on failure.
 */
#include "core/application.hpp"

namespace qivo {

Application& Application::invoke_handler(CommandHandler handler) {
    handler_ = std::move(handler);
    return *this;
}

int Application::run(Platform& platform, const AppContext& context) const {
    if (!handler_) throw StartupError("no command handler registered");
    return platform.run(context, handler_);
}

std::string fatal_message(std::string_view description) {
    return "error while running QIVO POS desktop application: " + std::string(description);
}

}  // namespace qivo
