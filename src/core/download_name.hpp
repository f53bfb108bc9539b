#pragma once
// File name for a download started by the page: the page's suggestion cut to
// a plain name, numbered so that no existing file is overwritten.

#include <functional>
#include <string>
#include <string_view>

namespace qivo {

[[nodiscard]] std::string safe_download_name(std::string_view suggested);

// First of "name.ext", "name (1).ext", "name (2).ext", ... for which `taken`
// is false. Throws std::runtime_error when every candidate is taken.
[[nodiscard]] std::string unique_download_name(std::string_view suggested,
                                               const std::function<bool(const std::string&)>& taken);

}  // namespace qivo
