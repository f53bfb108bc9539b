/*
 * Checks invoke_handler against a recording window that stands in for the real one. Each window
 * command must call the matching window method and reply "null", whatever args it gets and even
 * when the window throws. get_desktop_environment must reply a fixed JSON text without touching
 * the window. Any other name, matched exactly, must be refused with a reply that quotes the name.
 */
#include "core/commands.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace qivo {
namespace {

// Records what the commands ask of the window.
class RecordingWindow final : public WindowControl {
public:
    // An optional, so a case can make the maximized state unknown.
    std::optional<bool> maximized = false;
    // When set, every window call throws, like a window that is already gone.
    bool fail = false;
    std::vector<std::string> calls;

    std::optional<bool> is_maximized() override {
        if (fail) throw std::runtime_error("window gone");
        return maximized;
    }
    void maximize() override { record("maximize"); }
    void unmaximize() override { record("unmaximize"); }
    void minimize() override { record("minimize"); }
    void request_close() override { record("close"); }

private:
    void record(const char* call) {
        if (fail) throw std::runtime_error("window gone");
        calls.emplace_back(call);
    }
};

const nlohmann::json no_args;
const auto some_args = nlohmann::json::parse(R"({"force":true,"label":"other","x":[1,2]})");

TEST(InvokeHandler, WindowCommandsActAndReplyNull) {
    struct Case {
        const char* name;
        std::optional<bool> maximized;
        std::vector<std::string> calls;
    };
    // toggle_maximize reads the state first: false leads to maximize, true leads to unmaximize,
    // and an unknown state leads to no call at all.
    const Case cases[] = {
        {"toggle_maximize", false, {"maximize"}},
        {"toggle_maximize", true, {"unmaximize"}},
        {"toggle_maximize", std::nullopt, {}},  // state unknown: nothing is done
        {"minimize_application", false, {"minimize"}},
        {"exit_application", false, {"close"}},
    };
    // Every case runs with null args and again with unrelated args, and the outcome must be the
    // same both times.
    for (const auto& args : {no_args, some_args}) {
        for (const auto& c : cases) {
            RecordingWindow window;
            window.maximized = c.maximized;
            const CommandReply reply = invoke_handler(window, c.name, args);
            EXPECT_FALSE(reply.refused) << c.name;
            EXPECT_EQ(reply.text, "null") << c.name;
            EXPECT_EQ(window.calls, c.calls) << c.name << " with args " << args.dump();
        }
    }
}

// Here both the state query and each action throw, yet the reply must still be "null" and not
// refused, so a window error never turns into a refusal.
TEST(InvokeHandler, FailingWindowOperationsStillReplyNull) {
    for (const char* name : {"toggle_maximize", "minimize_application", "exit_application"}) {
        RecordingWindow window;
        window.fail = true;
        const CommandReply reply = invoke_handler(window, name, no_args);
        EXPECT_FALSE(reply.refused) << name;
        EXPECT_EQ(reply.text, "null") << name;
    }
}

TEST(InvokeHandler, DesktopEnvironmentKeysInOrder) {
    for (const auto& args : {no_args, some_args}) {
        RecordingWindow window;
        const CommandReply reply = invoke_handler(window, "get_desktop_environment", args);
        EXPECT_FALSE(reply.refused);
        // The whole text is compared as one string, so the key order environment, platform,
        // app_version is fixed as well as the values.
        EXPECT_EQ(reply.text, R"({"environment":"qivo_desktop","platform":"windows","app_version":"1.0.0"})");
        EXPECT_TRUE(window.calls.empty());
    }
}

TEST(InvokeHandler, RefusesOtherNamesQuotingThemAsCalled) {
    // Names that differ only in case, have spaces around them, are a prefix, are empty, are
    // unknown, or hold a quote must all be refused.
    const char* names[] = {"Toggle_Maximize", "GET_DESKTOP_ENVIRONMENT", "exit_application ", " minimize_application",
                           "toggle", "", "open_file", "command\"quote"};
    for (const char* name : names) {
        RecordingWindow window;
        const CommandReply reply = invoke_handler(window, name, some_args);
        EXPECT_TRUE(reply.refused) << name;
        // The name goes into the reply exactly as called: "toggle" gives "command toggle not
        // found", and the quote stays as it is.
        EXPECT_EQ(reply.text, "command " + std::string(name) + " not found");
        EXPECT_TRUE(window.calls.empty()) << name;
    }
}

}  // namespace
}  // namespace qivo
