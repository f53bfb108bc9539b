#include "core/external_address.hpp"

#include "core/text.hpp"

#include <array>
#include <string>

namespace qivo {

ExternalAddressPolicy::ExternalAddressPolicy(std::string_view pattern)
    : pattern_(std::string(pattern), std::regex::ECMAScript | std::regex::optimize) {}

bool ExternalAddressPolicy::allows(std::string_view address) const {
    return std::regex_search(address.begin(), address.end(), pattern_);
}

bool shown_in_web_view(std::string_view address, std::string_view page_scheme) {
    const auto colon = address.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme;
    for (const char c : address.substr(0, colon)) scheme.push_back(static_cast<char>(ascii_lower(static_cast<unsigned char>(c))));
    constexpr std::array<std::string_view, 5> in_place{"http", "https", "about", "blob", "data"};
    for (const auto known : in_place)
        if (scheme == known) return true;
    return scheme == page_scheme;
}

}  // namespace qivo
