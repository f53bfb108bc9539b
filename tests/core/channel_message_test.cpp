/*
 * Checks read_channel_message against the shipped length and depth limits. Each accepted text is
 * read either as one command call or as one address to open, with its token and its args. The
 * tests also list texts that must be refused, and they push nesting and length just past the
 * limits. The helper nested builds bracket runs of a chosen depth for those limit checks.
 */
#include "core/app_config.hpp"
#include "core/channel_message.hpp"

#include <gtest/gtest.h>

#include <string>

namespace qivo {
namespace {

// The limits come from the shipped security settings, so these tests follow any change made to
// them.
const ChannelLimits shipped{security.command_message_max_length, security.command_message_max_depth};

// Writes every opener first, then every closer: nested(3) gives "[[[]]]", and depth 0 gives an
// empty text.
std::string nested(int depth, std::string_view open = "[", std::string_view close = "]") {
    std::string text;
    text.reserve(static_cast<std::size_t>(depth) * (open.size() + close.size()));
    for (int i = 0; i < depth; ++i) text += open;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

TEST(ChannelMessage, ReadsCommandsAndOpenedAddresses) {
    struct Case {
        std::string text;
        std::optional<std::string> token, command, open;
        std::string args;
    };
    // A token that is missing or is not a string (the 7) reads as an empty string. Missing args
    // read as null, and object args come back in the same dumped text they were sent in.
    const Case cases[] = {
        {R"({"token":"t1","cmd":"toggle_maximize","args":null})", "t1", "toggle_maximize", std::nullopt, "null"},
        {R"({"cmd":"get_desktop_environment","token":"t","args":{"force":true,"x":[1]}})", "t",
         "get_desktop_environment", std::nullopt, R"({"force":true,"x":[1]})"},
        {R"({"cmd":"exit_application"})", "", "exit_application", std::nullopt, "null"},  // refused later: no token
        {R"({"token":7,"cmd":"minimize_application"})", "", "minimize_application", std::nullopt, "null"},
        {R"({"token":"t","open":"https://wa.me/send?text=Hi"})", "t", std::nullopt, "https://wa.me/send?text=Hi", "null"},
    };
    for (const auto& c : cases) {
        const auto message = read_channel_message(c.text, shipped);
        ASSERT_TRUE(message.has_value()) << c.text;
        EXPECT_EQ(message->token, c.token) << c.text;
        EXPECT_EQ(message->command, c.command) << c.text;
        EXPECT_EQ(message->open, c.open) << c.text;
        EXPECT_EQ(message->args.dump(), c.args) << c.text;
    }
}

TEST(ChannelMessage, RefusesWhatIsNotOneCallOrOneAddress) {
    // Refused are empty or non-JSON text, a top level that is not an object, an object with
    // neither cmd nor open, a cmd or open that is not a string, both fields at once, and a text
    // cut short.
    const std::string refused[] = {
        "",
        "not json",
        R"(["cmd","toggle_maximize"])",
        R"("toggle_maximize")",
        R"({"token":"t"})",
        R"({"token":"t","cmd":5})",
        R"({"token":"t","open":["https://x.example"]})",
        R"({"token":"t","cmd":"toggle_maximize","open":"https://x.example"})",
        R"({"token":"t","cmd":"toggle_maximize")",
    };
    for (const auto& text : refused) EXPECT_FALSE(read_channel_message(text, shipped).has_value()) << text;
}

TEST(ChannelMessage, DeepOrLongMessagesAreRefusedUnread) {
    const auto call_with = [](const std::string& args) {
        return R"({"token":"t","cmd":"get_desktop_environment","args":)" + args + "}";
    };
    // With a limit D, args nested D-1 deep plus the message object make D levels and pass, while
    // args nested D deep make D+1 levels and are refused.
    const int depth = security.command_message_max_depth;
    // The message itself is the first level.
    EXPECT_TRUE(read_channel_message(call_with(nested(depth - 1)), shipped).has_value());
    EXPECT_FALSE(read_channel_message(call_with(nested(depth)), shipped).has_value());
    EXPECT_FALSE(read_channel_message(call_with(nested(depth, R"({"a":)", "}")), shipped).has_value());
    // Brackets inside texts are no nesting.
    EXPECT_TRUE(read_channel_message(call_with('"' + nested(1000) + '"'), shipped).has_value());

    // A string of max_length letters alone already makes the whole message longer than the limit,
    // so the length check refuses it.
    EXPECT_FALSE(read_channel_message(call_with('"' + std::string(security.command_message_max_length, 'a') + '"'),
                                      shipped)
                     .has_value());

    // What the page once sent to take the shell down: 200,000 levels of arguments.
    const std::string deep = call_with(nested(200'000));
    EXPECT_FALSE(read_channel_message(deep, shipped).has_value());
    // Even with a length limit as large as the message itself, the depth limit alone still refuses
    // it.
    EXPECT_FALSE(read_channel_message(deep, {deep.size(), depth}).has_value());
}

}  // namespace
}  // namespace qivo
