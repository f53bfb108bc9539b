/*
 * Looks assets up in the build-time hash slots and decompresses them from the shared Brotli blob
 * into caller buffers sized to the exact decompressed length.
 */
#include "core/asset_table.hpp"

#include <brotli/decode.h>

#include <stdexcept>
#include <string>

namespace qivo {

AssetTable::AssetTable(std::span<const AssetEntry> entries, std::span<const std::uint32_t> slots,
                       std::span<const std::uint8_t> blob) noexcept
    : entries_(entries), slots_(slots), blob_(blob) {}

const AssetEntry* AssetTable::find(std::string_view path) const noexcept {
    if (slots_.empty()) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    // Linear probing from the hash masked to the table size, e.g. 8 slots give mask 7; the
    // guaranteed empty slot ends every miss.
    for (std::size_t i = asset_hash(path) & mask;; i = (i + 1) & mask) {
        const std::uint32_t slot = slots_[i];
        if (slot == 0) return nullptr;
        const AssetEntry& entry = entries_[slot - 1];
        if (entry.path == path) return &entry;
    }
}

void AssetTable::decompress_into(const AssetEntry& entry, std::span<std::uint8_t> out) const {
    if (out.size() != entry.size) throw std::invalid_argument("output buffer does not match the asset size");
    // Passed in as the buffer capacity and set by Brotli to the bytes written; a short result
    // means a truncated stream.
    std::size_t decoded = out.size();
    const auto result = BrotliDecoderDecompress(entry.compressed_size, blob_.data() + entry.offset, &decoded,
                                                out.data());
    if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded != entry.size)
        throw std::runtime_error("damaged asset " + std::string(entry.path));
}

std::vector<std::uint8_t> AssetTable::decompress(const AssetEntry& entry) const {
    std::vector<std::uint8_t> bytes(entry.size);
    decompress_into(entry, bytes);
    return bytes;
}

std::size_t AssetTable::uncompressed_bytes() const noexcept {
    std::size_t total = 0;
    for (const auto& entry : entries_) total += entry.size;
    return total;
}

}  // namespace qivo
