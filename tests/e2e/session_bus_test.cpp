// The shipped executable names no session bus only where none can be reached
// or launched: read from the environment its web process was started with.

#include <gtest/gtest.h>
#include <glib.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct TempDir {
    fs::path path;
    TempDir() {
        gchar* made = g_dir_make_tmp("qivo-bus-XXXXXX", nullptr);
        path = made;
        g_free(made);
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
};

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first process whose parent is `parent` and whose name is `name`.
std::optional<pid_t> child_named(pid_t parent, const std::string& name) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string pid = entry.path().filename();
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = read_file(entry.path() / "stat");
        const auto open = stat.find('(');
        const auto close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close + 4 >= stat.size()) continue;
        // "pid (name) state ppid ..."
        const pid_t ppid = static_cast<pid_t>(std::stol(stat.substr(close + 4)));
        if (ppid == parent && stat.substr(open + 1, close - open - 1) == name)
            return static_cast<pid_t>(std::stol(stat.substr(0, open)));
    }
    return std::nullopt;
}

// The value of `name` in an environment block as /proc/PID/environ gives it.
std::optional<std::string> environment_value(const std::string& environ, const std::string& name) {
    const std::string prefix = name + "=";
    for (size_t at = 0; at < environ.size();) {
        const size_t end = environ.find('\0', at);
        const std::string entry = environ.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (entry.rfind(prefix, 0) == 0) return entry.substr(prefix.size());
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return std::nullopt;
}

struct Machine {
    const char* address;  // the session bus address the shell is started with, if any
    bool bus_socket;      // a socket where a user session keeps its bus
    bool launcher;        // a dbus-launch on the PATH
};

// Starts the shell on `machine`, and gives the session bus address its web
// process was started with (nullopt: none; "?": no web process came).
std::optional<std::string> web_process_bus_address(const Machine& machine) {
    const TempDir home, runtime, bin;
    if (machine.bus_socket) std::ofstream(runtime.path / "bus").put('\0');
    if (machine.launcher) {
        const fs::path launcher = bin.path / "dbus-launch";
        std::ofstream(launcher) << "#!/bin/sh\nexit 1\n";
        chmod(launcher.c_str(), 0755);
    }
    gchar** env = g_get_environ();
    env = g_environ_unsetenv(env, "WAYLAND_DISPLAY");
    env = g_environ_setenv(env, "HOME", home.path.c_str(), TRUE);
    for (const char* folder : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        env = g_environ_setenv(env, folder, (home.path / folder).c_str(), TRUE);
    env = g_environ_setenv(env, "XDG_RUNTIME_DIR", runtime.path.c_str(), TRUE);
    env = g_environ_setenv(env, "PATH", bin.path.c_str(), TRUE);
    env = machine.address ? g_environ_setenv(env, "DBUS_SESSION_BUS_ADDRESS", machine.address, TRUE)
                          : g_environ_unsetenv(env, "DBUS_SESSION_BUS_ADDRESS");
    gchar* argv[] = {const_cast<gchar*>(QIVO_POS_EXE), nullptr};
    GPid shell = 0;
    GError* error = nullptr;
    const auto flags = static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDOUT_TO_DEV_NULL |
                                                G_SPAWN_STDERR_TO_DEV_NULL);
    const bool spawned = g_spawn_async(nullptr, argv, env, flags, nullptr, nullptr, &shell, &error);
    g_strfreev(env);
    if (!spawned) {
        ADD_FAILURE() << error->message;
        g_error_free(error);
        return "?";
    }
    // The web process comes within a second on a quiet machine; a busy one can take many times that,
    // so the wait ends when it comes or when the shell has gone, and only a hang meets the bound.
    std::optional<std::string> address = "?";
    bool shell_gone = false;
    for (auto waited = 0ms; waited < 90s; waited += 50ms) {
        int status = 0;
        if (waitpid(shell, &status, WNOHANG) == shell) {
            shell_gone = true;
            ADD_FAILURE() << "the shell ended before its web process came (status " << status << ")";
            break;
        }
        // The kernel keeps 15 characters of a process's name.
        if (const auto web = child_named(shell, "WebKitWebProces")) {
            // The kernel renames a process before its new environment is in
            // place: read in that moment, the environment is still empty.
            const std::string environ = read_file(fs::path("/proc") / std::to_string(*web) / "environ");
            if (!environ.empty()) {
                address = environment_value(environ, "DBUS_SESSION_BUS_ADDRESS");
                break;
            }
        }
        std::this_thread::sleep_for(50ms);
    }
    if (!shell_gone) {
        kill(shell, SIGTERM);
        waitpid(shell, nullptr, 0);
    }
    g_spawn_close_pid(shell);
    return address;
}

TEST(SessionBus, NamedAsNoneOnlyWhereNoneCanBeReachedOrLaunched) {
    constexpr const char* address = "unix:path=/nonexistent/qivo-test-bus";
    const struct {
        const char* label;
        Machine machine;
        std::optional<std::string> expected;
    } cases[] = {
        {"no address, no socket, no launcher", {nullptr, false, false}, "disabled:"},
        {"the session's socket", {nullptr, true, false}, std::nullopt},
        {"dbus-launch on the PATH", {nullptr, false, true}, std::nullopt},
        {"an address set", {address, false, false}, address},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(web_process_bus_address(c.machine), c.expected) << c.label;
    }
}

}  // namespace
