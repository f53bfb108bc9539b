/*
 * Parses one channel message under the length and depth limits and keeps it only when it is an
 * object naming exactly one of a command or a window to open.
 */
#include "core/channel_message.hpp"

#include <utility>

namespace qivo {
namespace {

std::optional<std::string> text_field(const nlohmann::json& message, const char* name) {
    const auto found = message.find(name);
    if (found == message.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

}  // namespace

std::optional<ChannelMessage> read_channel_message(std::string_view text, const ChannelLimits& limits) {
    // Checked before parsing, so an oversized text is never scanned.
    if (text.size() > limits.max_length) return std::nullopt;
    // The parser keeps its own stack; what is refused here is what later
    // copies, comparisons and dumps would walk by recursion.
    bool too_deep = false;
    nlohmann::json parsed = nlohmann::json::parse(
        text,
        [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
            const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                               event == nlohmann::json::parse_event_t::array_start;
            // Depth is the count of enclosing containers, 0 for the message itself, so max_depth
            // 32 refuses the 33rd nested level; once set, every later event is discarded.
            if (opens && depth + 1 > limits.max_depth) too_deep = true;
            return !too_deep;
        },
        false);
    if (too_deep || !parsed.is_object()) return std::nullopt;
    ChannelMessage message{.token = text_field(parsed, "token").value_or(""),
                           .command = text_field(parsed, "cmd"),
                           .open = text_field(parsed, "open"),
                           .args = nullptr};
    // Both keys, or neither as text, are refused.
    if (message.command.has_value() == message.open.has_value()) return std::nullopt;
    if (const auto args = parsed.find("args"); args != parsed.end()) message.args = std::move(*args);
    return message;
}

}  // namespace qivo
