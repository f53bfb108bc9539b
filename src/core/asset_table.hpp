#pragma once
// The interface's files, Brotli-compressed and laid out at build time in a
// fixed open-addressing hash table: one hash, a short probe, one decompression.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace qivo {

struct AssetEntry {
    std::string_view path;  // key inside the interface folder, with a leading "/"
    std::string_view mime;  // chosen at build time from the extension and the bytes
    std::uint32_t offset;   // into the compressed blob
    std::uint32_t compressed_size;
    std::uint32_t size;  // decompressed
};

inline constexpr std::string_view entry_asset_path = "/index.html";

// FNV-1a: shared by the generator that lays out the slots and the lookup.
constexpr std::uint64_t asset_hash(std::string_view key) noexcept {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : key) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

class AssetTable {
public:
    // `slots` has a power-of-two size and at least one empty (0) slot; a
    // non-empty slot holds an index into `entries` plus one.
    AssetTable(std::span<const AssetEntry> entries, std::span<const std::uint32_t> slots,
               std::span<const std::uint8_t> blob) noexcept;

    [[nodiscard]] const AssetEntry* find(std::string_view path) const noexcept;
    [[nodiscard]] std::span<const AssetEntry> entries() const noexcept { return entries_; }

    // Decompresses the asset into `out`, which must hold exactly entry.size bytes.
    // Throws std::runtime_error when the stored bytes are damaged.
    void decompress_into(const AssetEntry& entry, std::span<std::uint8_t> out) const;
    [[nodiscard]] std::vector<std::uint8_t> decompress(const AssetEntry& entry) const;

    [[nodiscard]] std::size_t compressed_bytes() const noexcept { return blob_.size(); }
    [[nodiscard]] std::size_t uncompressed_bytes() const noexcept;

private:
    std::span<const AssetEntry> entries_;
    std::span<const std::uint32_t> slots_;
    std::span<const std::uint8_t> blob_;
};

// The table generated from the interface's build output and linked into the shell.
const AssetTable& embedded_assets();

}  // namespace qivo
