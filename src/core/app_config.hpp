#pragma once
// The configuration compiled into the executable: package information, the
// main window, the page origin and the security choices of the shell.

#include "content_security_policy.hpp"  // generated from content_security_policy.txt
#include "external_address_limit.hpp"   // generated from external_address_limit.json

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace qivo {

struct PackageInfo {
    std::string_view product_name;
    std::string_view version;
    std::string_view authors;
    std::string_view description;
    std::string_view identifier;
};

struct WindowConfig {
    std::string_view label;
    std::string_view title;
    std::string_view entry;  // asset shown first, relative to the origin
    int width;
    int height;
    int min_width;
    int min_height;
    bool centred;
    bool resizable;
    bool maximizable;
    bool minimizable;
    bool closable;
    bool focus;
    bool visible;
    bool decorations;
    bool fullscreen;
    bool maximized;
    bool transparent;
    bool always_on_top;
    bool skip_taskbar;
    bool accepts_file_drops;  // dropped files never reach the page
};

// The page origin is a scheme reserved by the shell; every request on it is
// answered from the embedded asset table.
struct OriginConfig {
    std::string_view scheme;
    std::string_view host;
};

struct SecurityConfig {
    std::string_view content_security_policy;  // sent with every asset; empty: none
    bool freeze_prototypes;
    // Addresses the page may hand to the system's default handler: one of
    // these beginnings, a word character and at least one more character
    // (as "^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+" would match them);
    // also a number in international form ("tel:+" and digits) and a mail
    // with no recipient ("mailto:?" and a subject or a body).
    std::array<std::string_view, 4> external_address_prefixes;
    // Longer addresses are refused: far beyond any link the interface makes,
    // well within what a launched program can be given. The interface reads
    // the same limit (src/core/external_address_limit.json) and tells the
    // user before it asks for a longer one.
    std::size_t external_address_max_length;
    // Command messages of the page: longer or more deeply nested ones are
    // refused unread. Room for an address at the limit whose every byte the
    // message escapes.
    std::size_t command_message_max_length;
    int command_message_max_depth;
};

inline constexpr PackageInfo package_info{
    .product_name = "QIVO POS",
    .version = "1.0.0",
    .authors = "Tovalmark Engineering",
    .description = "Marlune (QIVO) - POS & Retail Desktop App",
    .identifier = "com.tovalmark.qivo-pos",
};

inline constexpr WindowConfig main_window{
    .label = "main",
    .title = "Tovalmark QIVO - Marlune",
    .entry = "index.html",
    .width = 1366,
    .height = 768,
    .min_width = 1024,
    .min_height = 600,
    .centred = true,
    .resizable = true,
    .maximizable = true,
    .minimizable = true,
    .closable = true,
    .focus = true,
    .visible = true,
    .decorations = true,
    .fullscreen = false,
    .maximized = false,
    .transparent = false,
    .always_on_top = false,
    .skip_taskbar = false,
    .accepts_file_drops = false,
};

inline constexpr OriginConfig page_origin{.scheme = "qivo", .host = "qivo-app"};

inline constexpr SecurityConfig security{
    .content_security_policy = generated::content_security_policy,
    .freeze_prototypes = false,
    .external_address_prefixes = {"mailto:", "tel:", "http://", "https://"},
    .external_address_max_length = generated::external_address_max_length,
    .command_message_max_length = 2 * generated::external_address_max_length + 1024,
    .command_message_max_depth = 32,
};

// Word answered as `environment` by get_desktop_environment.
inline constexpr std::string_view environment_word = "qivo_desktop";
// Platform named to the interface; fixed, never read from the system.
inline constexpr std::string_view reported_platform = "windows";

// "qivo://qivo-app": the start of every address on the page origin.
inline std::string origin_address(const OriginConfig& origin) {
    return std::string(origin.scheme) + "://" + std::string(origin.host);
}

// The address the main window opens first: "qivo://qivo-app/index.html".
inline std::string entry_address(const OriginConfig& origin, const WindowConfig& window) {
    return origin_address(origin) + "/" + std::string(window.entry);
}

}  // namespace qivo
