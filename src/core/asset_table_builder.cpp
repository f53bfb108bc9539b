/*
 * Sorts and validates the source files, compresses each into one contiguous blob recording offset
 * and sizes, then fills a power-of-two slot array by linear probing with the same hash
 * AssetTable::find uses. The views returned by view() point into this object's vectors, so the
 * builder must outlive any table made from it.
 */
#include "core/asset_table_builder.hpp"

#include "core/content_type.hpp"

#include <brotli/encode.h>

#include <algorithm>
#include <bit>
#include <limits>
#include <stdexcept>

namespace qivo {
namespace {

std::vector<std::uint8_t> brotli(const std::vector<std::uint8_t>& bytes, int quality, bool text) {
    // Upper bound from Brotli; size then carries the real compressed length back out of the call.
    std::size_t size = BrotliEncoderMaxCompressedSize(bytes.size());
    // A zero bound signals an input too large for Brotli to bound, so a guess is used instead.
    if (size == 0) size = bytes.size() + 1024;
    std::vector<std::uint8_t> out(size);
    if (!BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, text ? BROTLI_MODE_TEXT : BROTLI_MODE_GENERIC,
                               bytes.size(), bytes.data(), &size, out.data()))
        throw std::runtime_error("Brotli compression failed");
    out.resize(size);
    return out;
}

std::uint32_t checked_u32(std::size_t value) {
    // Offsets and sizes are stored as 32-bit fields, so any blob position or length past that
    // range is refused.
    if (value > std::numeric_limits<std::uint32_t>::max()) throw std::runtime_error("asset table exceeds 4 GiB");
    return static_cast<std::uint32_t>(value);
}

}  // namespace

BuiltAssetTable::BuiltAssetTable(std::vector<SourceFile> files, int quality) {
    // A stable order keeps the generated table byte-identical between builds.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!files[i].path.starts_with('/')) throw std::invalid_argument("asset path without leading /: " + files[i].path);
        // After sorting, duplicates are neighbours, so comparing each path with the previous one
        // finds them all.
        if (i > 0 && files[i].path == files[i - 1].path) throw std::invalid_argument("asset listed twice: " + files[i].path);
    }
    if (!std::any_of(files.begin(), files.end(), [](const auto& f) { return f.path == entry_asset_path; }))
        throw std::invalid_argument("the interface has no entry page " + std::string(entry_asset_path));

    paths_.reserve(files.size());
    entries_.reserve(files.size());
    for (const auto& file : files) {
        const std::string_view mime = content_type(file.path, file.bytes);
        // Text mode for text types and for names ending "json" or "xml", e.g. "image/svg+xml" and
        // "application/manifest+json".
        const bool text = mime.starts_with("text/") || mime.ends_with("json") || mime.ends_with("xml");
        const auto packed = brotli(file.bytes, quality, text);
        paths_.push_back(file.path);
        entries_.push_back({.path = {},
                            .mime = mime,
                            .offset = checked_u32(blob_.size()),
                            .compressed_size = checked_u32(packed.size()),
                            .size = checked_u32(file.bytes.size())});
        blob_.insert(blob_.end(), packed.begin(), packed.end());
    }
    // Views are taken only once paths_ is complete, so no later push_back can move the text they
    // point into.
    for (std::size_t i = 0; i < entries_.size(); ++i) entries_[i].path = paths_[i];

    // At most half full, so probes stay short and an empty slot always ends them.
    slots_.assign(std::bit_ceil(std::max<std::size_t>(2, entries_.size() * 2)), 0);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        std::size_t slot = asset_hash(entries_[i].path) & mask;
        while (slots_[slot] != 0) slot = (slot + 1) & mask;
        // Stored as index plus one, because 0 marks an empty slot.
        slots_[slot] = checked_u32(i + 1);
    }
}

}  // namespace qivo
