/*
 * Decides which addresses the page may hand to the system's default handler, and which the web
 * view loads in place. ExternalAddressPolicy::allows checks the length first, then tries each
 * configured prefix against three accepted shapes. handed_over runs allows and then cuts a mailto:
 * address down to its subject and body fields, using the same field scanner as unaddressed_mail.
 * shown_in_web_view is independent of the policy: it compares the address with the page origin's
 * address and a few schemes.
 */
#include "core/external_address.hpp"

#include "core/request_path.hpp"
#include "core/text.hpp"

#include <string>

namespace qivo {
namespace {

constexpr std::string_view mailto = "mailto:";
constexpr std::string_view tel = "tel:";

constexpr bool is_word_char(char c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

constexpr bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

constexpr bool ends_line(char c) noexcept { return c == '\n' || c == '\r'; }

// `lower` must already be lowercase, because only `text` is folded. So "SUBJECT" matches
// "subject", but "subject" never matches "SUBJECT".
bool equals_ignoring_case(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (ascii_lower(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(lower[i])) return false;
    return true;
}

// Calls `keep` with each subject and body field of a mail address's fields
// ("subject=..&attach=..&body=..", up to any "#"), in their order.
template <typename Keep>
void each_subject_and_body(std::string_view fields, Keep&& keep) {
    // Everything after "#" is a fragment, not fields, so "subject=a#body=b" yields only
    // "subject=a".
    fields = fields.substr(0, fields.find('#'));
    while (!fields.empty()) {
        const auto end = fields.find('&');
        const std::string_view field = fields.substr(0, end);
        // A field without "=" is its own name, so a bare "body" counts as a body field.
        const std::string_view name = field.substr(0, field.find('='));
        if (equals_ignoring_case(name, "subject") || equals_ignoring_case(name, "body")) keep(field);
        fields = end == std::string_view::npos ? std::string_view{} : fields.substr(end + 1);
    }
}

// "mailto:to?subject=..&attach=..&body=.." -> "mailto:to?subject=..&body=..".
std::string subject_and_body_only(std::string_view address) {
    const auto query = address.find('?');
    // Without a query the fragment is still dropped, so "mailto:a@b#x" becomes "mailto:a@b".
    if (query == std::string_view::npos) return std::string(address.substr(0, address.find('#')));
    std::string result(address.substr(0, query));
    // The first kept field is joined with "?" and later ones with "&". For example,
    // "mailto:a?attach=f&body=b" becomes "mailto:a?body=b". When no field is kept, the result has
    // no "?" at all.
    char separator = '?';
    each_subject_and_body(address.substr(query + 1), [&](std::string_view field) {
        result += separator;
        result += field;
        separator = '&';
    });
    return result;
}

// After "tel:": "+" and digits to the end.
bool international_number(std::string_view rest) {
    // At least one digit must follow "+": "tel:+" alone is refused, while "tel:+4912" passes.
    if (rest.size() < 2 || rest.front() != '+') return false;
    for (const char c : rest.substr(1))
        if (!is_digit(c)) return false;
    return true;
}

// After "mailto:": no recipient, then fields with a subject or a body among them.
bool unaddressed_mail(std::string_view rest) {
    if (!rest.starts_with('?')) return false;
    bool kept = false;
    each_subject_and_body(rest.substr(1), [&](std::string_view) { kept = true; });
    return kept;
}

}  // namespace

ExternalAddressPolicy::ExternalAddressPolicy(std::span<const std::string_view> prefixes, std::size_t max_length)
    : prefixes_(prefixes.begin(), prefixes.end()), max_length_(max_length) {}

bool ExternalAddressPolicy::allows(std::string_view address) const {
    // The length limit is checked before any prefix, so no later scan runs over an oversized
    // address.
    if (address.size() > max_length_) return false;
    for (const auto prefix : prefixes_) {
        if (!address.starts_with(prefix)) continue;
        const std::string_view rest = address.substr(prefix.size());
        if (rest.size() >= 2 && is_word_char(rest[0]) && !ends_line(rest[1])) return true;
        // The two special forms apply only when the matching configured prefix is exactly "tel:"
        // or "mailto:".
        if (prefix == tel && international_number(rest)) return true;
        if (prefix == mailto && unaddressed_mail(rest)) return true;
    }
    return false;
}

std::optional<std::string> ExternalAddressPolicy::handed_over(std::string_view address) const {
    if (!allows(address)) return std::nullopt;
    if (address.starts_with(mailto)) return subject_and_body_only(address);
    return std::string(address);
}

bool shown_in_web_view(std::string_view address, const OriginConfig& origin) {
    const std::string own = origin_address(origin);
    if (path_on_origin(address, own)) return true;
    constexpr std::string_view blob = "blob:";
    if (address.starts_with(blob) && path_on_origin(address.substr(blob.size()), own)) return true;
    const auto colon = address.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view scheme = address.substr(0, colon);
    // Only the scheme before the first colon is compared, without regard to case.
    return equals_ignoring_case(scheme, "about") || equals_ignoring_case(scheme, "data");
}

}  // namespace qivo
