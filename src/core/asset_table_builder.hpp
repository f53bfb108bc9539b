#pragma once
// Lays out an asset table from files: compresses each one and places it in
// the hash slots. Used by the build-time generator (and by tests on fixtures).

#include "core/asset_table.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace qivo {

struct SourceFile {
    std::string path;  // with a leading "/"
    std::vector<std::uint8_t> bytes;
};

class BuiltAssetTable {
public:
    // Throws std::invalid_argument when there is no entry page, a path lacks its
    // leading "/" or appears twice; std::runtime_error when compression fails.
    explicit BuiltAssetTable(std::vector<SourceFile> files, int quality = 11);
    BuiltAssetTable(const BuiltAssetTable&) = delete;
    BuiltAssetTable& operator=(const BuiltAssetTable&) = delete;

    [[nodiscard]] AssetTable view() const noexcept { return {entries_, slots_, blob_}; }
    [[nodiscard]] const std::vector<AssetEntry>& entries() const noexcept { return entries_; }
    [[nodiscard]] const std::vector<std::uint32_t>& slots() const noexcept { return slots_; }
    [[nodiscard]] const std::vector<std::uint8_t>& blob() const noexcept { return blob_; }

private:
    std::vector<std::string> paths_;  // own the text the entries point into
    std::vector<AssetEntry> entries_;
    std::vector<std::uint32_t> slots_;
    std::vector<std::uint8_t> blob_;
};

}  // namespace qivo
