/*
 * Turns a download name suggested by the page into a plain file name, then numbers it until the
 * caller's `taken` test finds no clash. unique_download_name always starts from
 * safe_download_name's result, so every numbered candidate is already cut to its last component
 * and has no control characters.
 */
#include "core/download_name.hpp"

#include "core/text.hpp"

#include <stdexcept>

namespace qivo {

std::string safe_download_name(std::string_view suggested) {
    // Only the last component: a suggestion never chooses the folder.
    const auto cut = suggested.find_last_of("/\\");
    // Only the text after the last slash or backslash is kept, so "a/b\c.pdf" keeps "c.pdf". A
    // suggestion that ends in a separator leaves an empty name, which becomes "download".
    if (cut != std::string_view::npos) suggested.remove_prefix(cut + 1);
    std::string name;
    for (const char c : utf8_lossy(suggested))
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) name.push_back(c);
    while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    if (name.empty() || name.find_first_not_of('.') == std::string::npos) return "download";
    return name;
}

std::string unique_download_name(std::string_view suggested, const std::function<bool(const std::string&)>& taken) {
    const std::string name = safe_download_name(suggested);
    if (!taken(name)) return name;
    const auto dot = name.rfind('.');
    // The `dot > 0` test keeps a name that starts with a dot, such as ".bashrc", whole. Its next
    // candidate is ".bashrc (1)", not " (1).bashrc".
    const bool has_ext = dot != std::string::npos && dot > 0;
    const std::string stem = has_ext ? name.substr(0, dot) : name;
    const std::string ext = has_ext ? name.substr(dot) : std::string();
    // Candidates run from " (1)" to " (9999)". For example, "report.pdf" is followed by "report
    // (1).pdf", then "report (2).pdf".
    for (int n = 1; n < 10000; ++n) {
        std::string candidate = stem + " (" + std::to_string(n) + ")" + ext;
        if (!taken(candidate)) return candidate;
    }
    throw std::runtime_error("no free file name for " + name);
}

}  // namespace qivo
