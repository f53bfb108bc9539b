// End-to-end tests of the shell in a real X session (run under Xvfb): a
// private home for the web view's data, downloads and default applications,
// and a window manager so that maximize and minimize mean something.

#include "e2e_env.hpp"
#include "harness.hpp"
#include "x11_session.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <csignal>
#include <string_view>

namespace fs = std::filesystem;

namespace {

void write_file(const fs::path& path, const std::string& text, fs::perms perms = fs::perms::owner_read | fs::perms::owner_write) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
    fs::permissions(path, perms);
}

// Everything the shell reads from the user's session points into `home`.
void make_private_home(const fs::path& home) {
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    write_file(home / "config/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Saved Downloads\"\n");
    // The "default application" for web, mail and phone addresses records what it was given.
    write_file(home / "opener.sh", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + (home / "opened.log").string() + "\"\n",
               fs::perms::owner_all);
    write_file(home / "data/applications/qivo-test-opener.desktop",
               "[Desktop Entry]\nType=Application\nName=Test opener\nExec=" + (home / "opener.sh").string() +
                   " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/mailto;"
                   "x-scheme-handler/tel;\n");
    write_file(home / "config/mimeapps.list",
               "[Default Applications]\nx-scheme-handler/http=qivo-test-opener.desktop\n"
               "x-scheme-handler/https=qivo-test-opener.desktop\nx-scheme-handler/mailto=qivo-test-opener.desktop\n"
               "x-scheme-handler/tel=qivo-test-opener.desktop\n");
}

}  // namespace

int main(int argc, char** argv) {
    const char* existing = std::getenv(qivo::test::home_variable);
    fs::path home;
    if (!existing) {
        char pattern[] = "/tmp/qivo-e2e-XXXXXX";
        home = mkdtemp(pattern);
        setenv(qivo::test::home_variable, home.c_str(), 1);
        make_private_home(home);
    }
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--storage-child=")) return qivo::test::storage_child(arg.substr(16));
    }

    GSubprocess* window_manager =
        qivo::test::start_window_manager((fs::path(std::getenv(qivo::test::home_variable)) / "openbox.log").string());
    if (!window_manager) return 1;
    testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    qivo::test::stop_window_manager(window_manager);
    if (!home.empty()) fs::remove_all(home);
    return status;
}
