#pragma once
// Which asset answers a request on the page origin. Every path resolves:
// unknown paths fall back to the entry page so the interface's router can
// show the route.

#include "core/asset_table.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace qivo {

// The request path with its query and fragment removed, one trailing "/"
// dropped and percent-escapes decoded (a "%" without two hex digits stays as
// it is; bytes that are not UTF-8 become U+FFFD).
[[nodiscard]] std::string decode_request_path(std::string_view raw);

// Path, path + ".html", path + "/index.html", else the entry page. The table
// always holds the entry page (the table builder refuses one without it).
[[nodiscard]] const AssetEntry& resolve_asset(const AssetTable& table, std::string_view raw_path);

// The path (with query and fragment) of an address on `origin`
// ("qivo://qivo-app/x?y" -> "/x?y"); nothing for an address on another origin.
[[nodiscard]] std::optional<std::string_view> path_on_origin(std::string_view address, std::string_view origin);

}  // namespace qivo
