#pragma once
// The private session of the end-to-end tests.

#include <filesystem>
#include <string_view>

namespace qivo::test {

inline constexpr const char* home_variable = "QIVO_E2E_HOME";

std::filesystem::path e2e_home();

// Entry of a child process that writes ("write") or checks ("read") browser
// storage, so that persistence is tested across two real runs.
int storage_child(std::string_view mode);

}  // namespace qivo::test
