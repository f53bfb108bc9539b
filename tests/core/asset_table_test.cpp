/*
 * Checks that a table built from source files finds each file by its exact path and gives back its
 * bytes unchanged. It also checks that the slot array behind the lookups holds each entry once,
 * that byte counts and compression add up, and that altered compressed bytes raise an error when
 * read. It checks that the builder refuses inputs with no entry page, with a path that does not
 * start with a slash, or with a path given twice. BuiltAssetTable holds what was built and view()
 * gives the AssetTable read from it. The damaged case makes an AssetTable directly from entries,
 * slots and a changed blob.
 */
#include "fixture_table.hpp"

#include <gtest/gtest.h>

#include <set>

namespace qivo {
namespace {

TEST(AssetTable, EveryFileComesBackByteForByte) {
    const auto files = test::fixture_files();
    const BuiltAssetTable built(files);
    const AssetTable table = built.view();
    ASSERT_EQ(table.entries().size(), files.size());
    for (const auto& file : files) {
        const AssetEntry* entry = table.find(file.path);
        ASSERT_NE(entry, nullptr) << file.path;
        EXPECT_EQ(entry->path, file.path);
        EXPECT_EQ(table.decompress(*entry), file.bytes) << file.path;
    }
    EXPECT_EQ(table.find("/missing.js"), nullptr);
    EXPECT_EQ(table.find("index.html"), nullptr) << "keys carry their leading /";
    EXPECT_EQ(table.find("/INDEX.HTML"), nullptr) << "keys are case-sensitive";
}

TEST(AssetTable, LargeTableFindsEveryKeyDespiteCollisions) {
    std::vector<SourceFile> files = test::files_of({{"/index.html", "<html>"}});
    for (int i = 0; i < 400; ++i) files.push_back({"/assets/chunk-" + std::to_string(i) + ".js", test::bytes_of(std::to_string(i))});
    // With the 401 files here, the slot array must have at least 802 slots.
    const BuiltAssetTable built(files, 1);
    const AssetTable table = built.view();
    EXPECT_GE(built.slots().size(), 2 * files.size());
    std::set<std::uint32_t> used(built.slots().begin(), built.slots().end());
    // The set of distinct slot values must count 402: one value for each entry and one value
    // shared by every empty slot.
    EXPECT_EQ(used.size(), files.size() + 1) << "each entry in exactly one slot, plus the empty marker";
    for (const auto& file : files) {
        const AssetEntry* entry = table.find(file.path);
        ASSERT_NE(entry, nullptr) << file.path;
        EXPECT_EQ(table.decompress(*entry), file.bytes);
    }
    // Chunks 400 to 799 were never added, so every one of those lookups must miss, however their
    // keys collide with the stored ones.
    for (int i = 400; i < 800; ++i) EXPECT_EQ(table.find("/assets/chunk-" + std::to_string(i) + ".js"), nullptr);
}

TEST(AssetTable, CompressesAndCountsSizes) {
    const std::string text(20000, 'a');
    const BuiltAssetTable built(test::files_of({{"/index.html", text}, {"/empty.txt", ""}}));
    const AssetTable table = built.view();
    // The empty file adds nothing, so the uncompressed count is exactly the 20000 bytes of the
    // page, while that repeated text must shrink below 100 compressed bytes.
    EXPECT_EQ(table.uncompressed_bytes(), text.size());
    EXPECT_LT(table.compressed_bytes(), 100u);
    EXPECT_TRUE(table.decompress(*table.find("/empty.txt")).empty());
}

TEST(AssetTable, DamagedBytesAreReportedNotServed) {
    const BuiltAssetTable built(test::fixture_files());
    std::vector<std::uint8_t> blob = built.blob();
    // Every byte of the blob is changed, but entries and slots are left alone, so /index.html is
    // still found; only reading its bytes must fail.
    for (auto& b : blob) b ^= 0x5A;
    const AssetTable damaged(built.entries(), built.slots(), blob);
    EXPECT_THROW((void)damaged.decompress(*damaged.find("/index.html")), std::runtime_error);
}

TEST(AssetTableBuilder, RefusesTablesItCannotServe) {
    struct Case {
        const char* name;
        std::vector<SourceFile> files;
    };
    const std::vector<Case> cases{
        {"no entry page", test::files_of({{"/download.html", "x"}})},
        {"path without leading slash", test::files_of({{"/index.html", "x"}, {"assets/a.js", "y"}})},
        {"same path twice", test::files_of({{"/index.html", "x"}, {"/a.js", "1"}, {"/a.js", "2"}})},
    };
    // Each case must throw invalid_argument while building, so such a table is never made at all.
    for (const auto& c : cases) EXPECT_THROW(BuiltAssetTable{c.files}, std::invalid_argument) << c.name;
}

}  // namespace
}  // namespace qivo
