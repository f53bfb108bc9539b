#pragma once
// Start-up: the application built from the compiled-in configuration and the
// platform that runs it. The platform (window, web view, event loop) sits
// behind `Platform` so that nothing here depends on a toolkit.

#include "core/app_config.hpp"
#include "core/asset_table.hpp"
#include "core/commands.hpp"
#include "core/external_address.hpp"

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qivo {

using CommandHandler = std::function<CommandReply(WindowControl&, std::string_view, const nlohmann::json&)>;

struct AppContext {
    PackageInfo package;
    WindowConfig window;
    OriginConfig origin;
    SecurityConfig security;
    const ExternalAddressPolicy& external_addresses;
    std::span<const std::uint8_t> window_icon_png;
    const AssetTable& assets;
};

// The context of the shipped executable: the compiled-in configuration, the
// embedded icon and the embedded asset table.
const AppContext& embedded_context();

// A start-up failure of the platform (no display, no web view, ...).
class StartupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Platform {
public:
    virtual ~Platform() = default;
    // Opens the main window and runs the event loop until it closes; returns
    // the exit status. Throws StartupError when the window cannot be made.
    virtual int run(const AppContext& context, const CommandHandler& handler) = 0;
};

class Application {
public:
    Application& invoke_handler(CommandHandler handler);
    int run(Platform& platform, const AppContext& context) const;

private:
    CommandHandler handler_;
};

// The one line written to standard error when start-up or the loop fails.
[[nodiscard]] std::string fatal_message(std::string_view description);

}  // namespace qivo
