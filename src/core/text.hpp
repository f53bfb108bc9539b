#pragma once
// Small byte-level text helpers shared by request decoding and content sniffing.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qivo {

constexpr unsigned char ascii_lower(unsigned char c) noexcept {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// Length of the well-formed UTF-8 sequence at the start of `bytes`, or 0 when
// it is not one.
std::size_t utf8_sequence_length(std::span<const std::uint8_t> bytes) noexcept;

bool is_valid_utf8(std::span<const std::uint8_t> bytes) noexcept;

// Replaces every ill-formed part of `bytes` with U+FFFD (one per maximal
// ill-formed subpart, as browsers decode).
std::string utf8_lossy(std::string_view bytes);

}  // namespace qivo
