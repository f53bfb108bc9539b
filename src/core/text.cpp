/*
 * Validates and repairs UTF-8 byte by byte. maximal_subpart measures how far the sequence at the
 * start stays well formed. utf8_sequence_length accepts a sequence only when that measure equals
 * the full length its lead byte calls for. is_valid_utf8 and utf8_lossy walk the input by those
 * lengths; utf8_lossy replaces each ill-formed run with U+FFFD and skips past it by
 * maximal_subpart.
 */
#include "core/text.hpp"

namespace qivo {
namespace {

constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

// Number of bytes at the start of `bytes` that begin a valid sequence, even
// when it is cut short; at least 1 so that decoding always advances.
std::size_t maximal_subpart(std::span<const std::uint8_t> bytes) noexcept {
    const std::uint8_t lead = bytes[0];
    std::size_t need = 0;
    // `low` and `high` bound only the second byte. They narrow for E0, ED, F0 and F4, which
    // refuses overlong forms, surrogates and values above U+10FFFF.
    std::uint8_t low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) need = 1;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        // Continuation bytes, C0, C1 and F5 to FF never lead a sequence, so each is one ill-formed
        // byte.
        return 1;
    }
    std::size_t i = 1;
    // `i` stops at the first out-of-range byte or at the end of input. For example, E2 82 41 gives
    // 2: the truncated two-byte part is one unit, and 41 starts afresh.
    for (; i <= need && i < bytes.size(); ++i) {
        const std::uint8_t b = bytes[i];
        const std::uint8_t lo = i == 1 ? low : 0x80;
        const std::uint8_t hi = i == 1 ? high : 0xBF;
        if (b < lo || b > hi) break;
    }
    return i;
}

}  // namespace

std::size_t utf8_sequence_length(std::span<const std::uint8_t> bytes) noexcept {
    if (bytes.empty()) return 0;
    if (bytes[0] < 0x80) return 1;
    const std::uint8_t lead = bytes[0];
    // A sequence is accepted only when its well-formed part reaches the length the lead calls for.
    // For example, E2 82 AC gives 3 against 3, but E2 82 at the end gives 2 against 3, so the
    // result is 0.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    return maximal_subpart(bytes) == length && lead >= 0xC2 && lead <= 0xF4 ? length : 0;
}

bool is_valid_utf8(std::span<const std::uint8_t> bytes) noexcept {
    while (!bytes.empty()) {
        const std::size_t length = utf8_sequence_length(bytes);
        if (length == 0) return false;
        bytes = bytes.subspan(length);
    }
    return true;
}

std::string utf8_lossy(std::string_view text) {
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    std::string out;
    out.reserve(text.size());
    while (!bytes.empty()) {
        const std::size_t length = utf8_sequence_length(bytes);
        if (length > 0) {
            out.append(reinterpret_cast<const char*>(bytes.data()), length);
            bytes = bytes.subspan(length);
        } else {
            out.append(replacement_character);
            // Skipping by maximal_subpart means "E2 82 41" yields one U+FFFD followed by "A", not
            // two replacements.
            bytes = bytes.subspan(maximal_subpart(bytes));
        }
    }
    return out;
}

}  // namespace qivo
