/*
 * Checks the two download-name helpers: safe_download_name reduces a suggested name to one plain
 * file name, and unique_download_name numbers that name until a caller-supplied existence check
 * says it is free. Each case table runs in a loop, and the suggested name is streamed into any
 * failure message.
 */
#include "core/download_name.hpp"

#include <gtest/gtest.h>

#include <set>

namespace qivo {
namespace {

TEST(DownloadName, KeepsOnlyAPlainName) {
    struct Case {
        const char* suggested;
        const char* name;
    };
    // Directory parts on either kind of slash are cut down to the last segment. Line breaks, outer
    // spaces and a trailing dot are dropped, names left empty or made only of dots become
    // "download", and a byte that is no UTF-8 is replaced.
    const Case cases[] = {
        {"receipt-INV-1001.png", "receipt-INV-1001.png"},
        {"../../.bashrc", ".bashrc"},
        {"/etc/passwd", "passwd"},
        {"C:\\Windows\\evil.exe", "evil.exe"},
        {"report\n2024.csv", "report2024.csv"},
        {"  spaced name.txt  ", "spaced name.txt"},
        {"trailing.", "trailing"},
        {"..", "download"},
        {".", "download"},
        {"folder/", "download"},
        {"", "download"},
        {"caf\xC3\xA9.csv", "caf\xC3\xA9.csv"},
        {"bad\xFF.csv", "bad\xEF\xBF\xBD.csv"},
    };
    for (const auto& c : cases) EXPECT_EQ(safe_download_name(c.suggested), c.name) << c.suggested;
}

TEST(DownloadName, NumbersNamesSoNothingIsOverwritten) {
    struct Case {
        const char* suggested;
        std::set<std::string> existing;
        const char* name;
    };
    // The number goes before the last dot, or at the very end when the only dot leads the name, as
    // in ".profile (1)". A free base name wins even when "(1)" is taken.
    const Case cases[] = {
        {"receipt.png", {}, "receipt.png"},
        {"receipt.png", {"receipt.png"}, "receipt (1).png"},
        {"receipt.png", {"receipt.png", "receipt (1).png", "receipt (2).png"}, "receipt (3).png"},
        {"receipt.png", {"receipt (1).png"}, "receipt.png"},
        {"notes", {"notes"}, "notes (1)"},
        {".profile", {".profile"}, ".profile (1)"},
        {"expenses.2024.csv", {"expenses.2024.csv"}, "expenses.2024 (1).csv"},
    };
    for (const auto& c : cases) {
        const auto name = unique_download_name(c.suggested, [&](const std::string& n) { return c.existing.contains(n); });
        EXPECT_EQ(name, c.name) << c.suggested;
    }
    // An existence check that always answers yes leaves no free name, and that case must end in
    // std::runtime_error.
    EXPECT_THROW((void)unique_download_name("x", [](const std::string&) { return true; }), std::runtime_error);
}

}  // namespace
}  // namespace qivo
