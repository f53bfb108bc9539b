#pragma once
// Messages of the page's channel to the shell: a command call
// {"token", "cmd", "args"} or the address of a window the page opens
// {"token", "open"}. They are read before anything else looks at them, so a
// message of any size or shape costs a bounded scan and is refused whole.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qivo {

struct ChannelMessage {
    std::string token;  // empty when the message carries none
    std::optional<std::string> command;
    std::optional<std::string> open;
    nlohmann::json args;  // moved out of the message, null when absent
};

struct ChannelLimits {
    std::size_t max_length;
    int max_depth;  // nesting of arrays and objects, the message itself counting 1
};

// Nothing for a message longer than the limit, nested deeper, not JSON, not
// an object, or with neither a text "cmd" nor a text "open".
[[nodiscard]] std::optional<ChannelMessage> read_channel_message(std::string_view text, const ChannelLimits& limits);

}  // namespace qivo
