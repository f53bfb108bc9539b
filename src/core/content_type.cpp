/*
 * Picks a MIME type for an asset: a known extension decides first, and only an unknown or missing
 * one falls back to sniffing the leading bytes for file signatures, then for text markers.
 */
#include "core/content_type.hpp"

#include "core/text.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace qivo {
namespace {

// Looked up by linear search on the lower-cased extension; the count in the type must match the
// entries.
constexpr std::array<std::pair<std::string_view, std::string_view>, 24> by_extension{{
    {"html", "text/html"},
    {"htm", "text/html"},
    {"js", "text/javascript"},
    {"mjs", "text/javascript"},
    {"css", "text/css"},
    {"json", "application/json"},
    {"map", "application/json"},
    {"webmanifest", "application/manifest+json"},
    {"svg", "image/svg+xml"},
    {"webp", "image/webp"},
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"gif", "image/gif"},
    {"avif", "image/avif"},
    {"ico", "image/vnd.microsoft.icon"},
    {"woff2", "font/woff2"},
    {"woff", "font/woff"},
    {"ttf", "font/ttf"},
    {"otf", "font/otf"},
    {"txt", "text/plain"},
    {"wasm", "application/wasm"},
    {"pdf", "application/pdf"},
    {"zip", "application/zip"},
}};

// Takes the text after the last dot of the final path segment, lower-cased: "/img/Logo.PNG" gives
// "png".
std::string extension_of(std::string_view path) {
    const auto slash = path.rfind('/');
    const auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    // A name that starts with its only dot, such as "/.env", has no extension.
    if (dot == std::string_view::npos || dot == 0) return {};
    std::string ext(name.substr(dot + 1));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(ascii_lower(c)); });
    return ext;
}

// Compares magic at offset at, false when the bytes are too short to hold it.
bool starts_with(std::span<const std::uint8_t> bytes, std::string_view magic, std::size_t at = 0) {
    return bytes.size() >= at + magic.size() &&
           std::equal(magic.begin(), magic.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char m, std::uint8_t b) { return static_cast<std::uint8_t>(m) == b; });
}

// Leading text with white space and a byte-order mark skipped, lower-cased.
std::string leading_text(std::span<const std::uint8_t> bytes) {
    std::size_t i = starts_with(bytes, "\xEF\xBB\xBF") ? 3 : 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n')) ++i;
    std::string text;
    // At most 512 characters are kept, so later checks see only the start of the file.
    for (; i < bytes.size() && text.size() < 512; ++i) text.push_back(static_cast<char>(ascii_lower(bytes[i])));
    return text;
}

std::string_view sniff(std::span<const std::uint8_t> bytes) {
    using namespace std::string_view_literals;
    if (starts_with(bytes, "\x89PNG\r\n\x1A\n")) return "image/png";
    if (starts_with(bytes, "\xFF\xD8\xFF")) return "image/jpeg";
    if (starts_with(bytes, "GIF87a") || starts_with(bytes, "GIF89a")) return "image/gif";
    if (starts_with(bytes, "RIFF") && starts_with(bytes, "WEBP", 8)) return "image/webp";
    // The sv literals keep the embedded zero bytes; as plain C strings these would end at the
    // first zero.
    if (starts_with(bytes, "\x00\x00\x01\x00"sv)) return "image/vnd.microsoft.icon";
    if (starts_with(bytes, "wOF2")) return "font/woff2";
    if (starts_with(bytes, "wOFF")) return "font/woff";
    if (starts_with(bytes, "%PDF-")) return "application/pdf";
    if (starts_with(bytes, "PK\x03\x04")) return "application/zip";
    if (starts_with(bytes, "\0asm"sv)) return "application/wasm";
    // Checked before text, so a file with this start is never reported as text.
    if (starts_with(bytes, "MZ")) return "application/octet-stream";

    // Anything that is not UTF-8 or that holds a zero byte counts as binary.
    if (!is_valid_utf8(bytes) || std::find(bytes.begin(), bytes.end(), 0) != bytes.end())
        return "application/octet-stream";
    const std::string text = leading_text(bytes);
    if (text.starts_with("<!doctype html") || text.starts_with("<html")) return "text/html";
    // An XML prolog counts as SVG only when "<svg" appears within the first 512 lower-cased
    // characters.
    if (text.starts_with("<svg") || (text.starts_with("<?xml") && text.find("<svg") != std::string::npos))
        return "image/svg+xml";
    if (text.starts_with("<?xml")) return "application/xml";
    return "text/plain";
}

}  // namespace

std::string_view content_type(std::string_view path, std::span<const std::uint8_t> bytes) {
    const std::string ext = extension_of(path);
    const auto known = std::find_if(by_extension.begin(), by_extension.end(), [&](const auto& e) { return e.first == ext; });
    // The extension wins even when the bytes disagree.
    return known != by_extension.end() ? known->second : sniff(bytes);
}

}  // namespace qivo
