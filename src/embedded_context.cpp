/*
 * Builds the application context from the compiled-in configuration, the embedded asset table, and
 * the window icon bytes between the start and end symbols.
 */
#include "core/application.hpp"

extern "C" {
extern const std::uint8_t qivo_window_icon_png[];
extern const std::uint8_t qivo_window_icon_png_end[];
}

namespace qivo {

const AppContext& embedded_context() {
    // Both statics are built on the first call and then reused, so every caller gets the same
    // context and the same address policy.
    static const ExternalAddressPolicy external_addresses(security);
    static const AppContext context{
        .package = package_info,
        .window = main_window,
        .origin = page_origin,
        .security = security,
        .external_addresses = external_addresses,
        .window_icon_png = {qivo_window_icon_png, qivo_window_icon_png_end},
        .assets = embedded_assets(),
    };
    return context;
}

}  // namespace qivo
