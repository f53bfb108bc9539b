#pragma once
// Content type of an asset: from its extension, or sniffed from its first
// bytes when the extension is unknown.

#include <cstdint>
#include <span>
#include <string_view>

namespace qivo {

[[nodiscard]] std::string_view content_type(std::string_view path, std::span<const std::uint8_t> bytes);

}  // namespace qivo
