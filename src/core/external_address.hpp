#pragma once
// Addresses the web view does not show itself (tel:, mailto:, new windows)
// and which of them the page may hand to the system's default handler.

#include <regex>
#include <string_view>

namespace qivo {

class ExternalAddressPolicy {
public:
    explicit ExternalAddressPolicy(std::string_view pattern);
    [[nodiscard]] bool allows(std::string_view address) const;

private:
    std::regex pattern_;
};

// True for the schemes the web view loads in place: the page origin's own,
// http(s), about:, blob: and data:. Anything else (tel:, mailto:, file:, ...)
// never replaces the interface.
[[nodiscard]] bool shown_in_web_view(std::string_view address, std::string_view page_scheme);

}  // namespace qivo
