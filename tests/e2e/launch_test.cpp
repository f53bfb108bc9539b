// The shipped executable's start-up failure: no display, no window.

#include <gtest/gtest.h>
#include <glib.h>

#include <string>

namespace {

struct ShellRun {
    int status;
    std::string err;
};

// WAYLAND_DISPLAY is removed so that only DISPLAY decides where the executable may connect; a null
// display removes DISPLAY too. Standard output is discarded and standard error is captured whole.
ShellRun run_shell(const char* display) {
    gchar** env = g_get_environ();
    env = g_environ_unsetenv(env, "WAYLAND_DISPLAY");
    env = display ? g_environ_setenv(env, "DISPLAY", display, TRUE) : g_environ_unsetenv(env, "DISPLAY");
    gchar* argv[] = {const_cast<gchar*>(QIVO_POS_EXE), nullptr};
    gchar* err = nullptr;
    gint status = 0;
    GError* error = nullptr;
    // Blocks until the child exits, so status and err are complete when it returns.
    const bool spawned = g_spawn_sync(nullptr, argv, env, G_SPAWN_STDOUT_TO_DEV_NULL, nullptr, nullptr, nullptr, &err,
                                      &status, &error);
    g_strfreev(env);
    if (!spawned) {
        ADD_FAILURE() << error->message;
        g_error_free(error);
        // With -1 as the status, WIFEXITED is false, so the case also fails its exit checks.
        return {-1, {}};
    }
    ShellRun run{status, err ? err : ""};
    g_free(err);
    return run;
}

TEST(StartupFailure, ReportsOnStandardErrorAndFails) {
    const struct {
        const char* display;
        const char* message;
    } cases[] = {
        {nullptr, "error while running QIVO POS desktop application: cannot open a display (DISPLAY is not set)\n"},
        {":4242", "error while running QIVO POS desktop application: cannot open the display \":4242\"\n"},
    };
    for (const auto& c : cases) {
        const ShellRun run = run_shell(c.display);
        // status is a raw wait status, so the wait macros decode it, and a death by signal fails
        // this check.
        EXPECT_TRUE(WIFEXITED(run.status)) << "the shell must exit, not crash";
        EXPECT_NE(WEXITSTATUS(run.status), 0);
        // The text must match exactly, trailing newline included.
        EXPECT_EQ(run.err, c.message);
    }
}

}  // namespace
