#pragma once
// Addresses the web view does not show itself (web pages, tel:, mailto:, new
// windows) and which of them the page may hand to the system's default
// handler. Addresses come from the page, so from server data: every check is
// a plain scan whose cost grows with the length and uses no stack for it.

#include "core/app_config.hpp"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qivo {

class ExternalAddressPolicy {
public:
    // An address is allowed when it is at most `max_length` bytes long and
    // starts with one of `prefixes`, then a word character (A-Z, a-z, 0-9, _)
    // and at least one more character that ends no line. Two more forms are
    // allowed when their beginning is among `prefixes`: "tel:+" followed by
    // digits only (a number in international form), and "mailto:?" followed
    // by fields of which at least one is a subject or a body (a mail whose
    // recipient the user fills in).
    ExternalAddressPolicy(std::span<const std::string_view> prefixes, std::size_t max_length);
    explicit ExternalAddressPolicy(const SecurityConfig& security)
        : ExternalAddressPolicy(security.external_address_prefixes, security.external_address_max_length) {}

    [[nodiscard]] bool allows(std::string_view address) const;

    // What the default handler is given: nothing for a refused address; a
    // mailto: address keeps only its subject and body fields (no attachment,
    // no further recipients); anything else unchanged.
    [[nodiscard]] std::optional<std::string> handed_over(std::string_view address) const;

    [[nodiscard]] std::size_t max_length() const noexcept { return max_length_; }

private:
    std::vector<std::string_view> prefixes_;
    std::size_t max_length_;
};

// True for what the web view loads in place: addresses on the page origin,
// object addresses made by it, about: and data: (the engine keeps data: out of
// the top frame). Web pages and every other scheme never replace the interface.
[[nodiscard]] bool shown_in_web_view(std::string_view address, const OriginConfig& origin);

}  // namespace qivo
