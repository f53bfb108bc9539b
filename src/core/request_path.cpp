/*
 * Maps a raw request path to an asset. decode_request_path strips the query, the fragment and one
 * trailing slash, then percent-decodes. resolve_asset tries that path with two suffixes before
 * falling back to the entry page. path_on_origin extracts the path part of an address on the
 * origin, which is what the asset scheme passes in.
 */
#include "core/request_path.hpp"

#include "core/text.hpp"

#include <stdexcept>

namespace qivo {
namespace {

int hex_value(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    const auto lower = static_cast<char>(ascii_lower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}

std::string percent_decode(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The test `i + 2 < size` requires both hex digits to exist. So "%41" becomes "A", while
        // "%zz", or a "%4" at the end, is copied literally.
        if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
            bytes.push_back(static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2])));
            i += 2;
        } else {
            bytes.push_back(text[i]);
        }
    }
    // Decoded escapes can form invalid UTF-8; for example, a lone "%FF" becomes U+FFFD here.
    return utf8_lossy(bytes);
}

}  // namespace

std::string decode_request_path(std::string_view raw) {
    const auto end = raw.find_first_of("?#");
    std::string_view path = raw.substr(0, end);
    // Only one slash is dropped: "/a/" becomes "/a", but "/a//" becomes "/a/".
    if (path.ends_with('/')) path.remove_suffix(1);
    return percent_decode(path);
}

const AssetEntry& resolve_asset(const AssetTable& table, std::string_view raw_path) {
    const std::string path = decode_request_path(raw_path);
    const AssetEntry* found = nullptr;
    // An empty path goes straight to the entry page. The root "/" is one, because its trailing
    // slash was dropped.
    if (!path.empty()) {
        found = table.find(path);
        if (!found) found = table.find(path + ".html");
        if (!found) found = table.find(path + "/index.html");
    }
    if (!found) found = table.find(entry_asset_path);
    // Reached only when the entry page itself is missing from the table.
    if (!found) throw std::logic_error("asset table without an entry page");
    return *found;
}

std::optional<std::string_view> path_on_origin(std::string_view address, std::string_view origin) {
    if (!address.starts_with(origin)) return std::nullopt;
    const std::string_view rest = address.substr(origin.size());
    // An empty rest means the address is the origin itself, and it is returned as an empty path.
    if (!rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#') return std::nullopt;
    return rest;
}

}  // namespace qivo
