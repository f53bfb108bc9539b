/*
 * Builds, from in-memory text, the source files that tests turn into a small asset table: files_of
 * pairs each path with the bytes of its text, and fixture_files lists the set the request path
 * tests use. The paths include a space, non-ASCII letters and a literal "%zz", so request decoding
 * can be checked against real entries.
 */
#pragma once
// A small asset table built the way the generator builds the real one.

#include "core/asset_table_builder.hpp"

#include <string>
#include <utility>
#include <vector>

namespace qivo::test {

inline std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

inline std::vector<SourceFile> files_of(std::vector<std::pair<std::string, std::string>> entries) {
    std::vector<SourceFile> files;
    for (auto& [path, text] : entries) files.push_back({path, bytes_of(text)});
    return files;
}

inline std::vector<SourceFile> fixture_files() {
    return files_of({
        {"/index.html", "<!DOCTYPE html><div id=app></div>"},
        {"/download.html", "<!DOCTYPE html><h1>Download</h1>"},
        {"/guide/index.html", "<!DOCTYPE html><h1>Guide</h1>"},
        {"/assets/index-abc123.js", "export const answer = 42;"},
        {"/assets/style.css", "body{margin:0}"},
        {"/demo/products/rice bag.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>"},
        {"/demo/Ünïcode.txt", "unicode name"},
        {"/%zz", "literal percent"},
        {"/downloads/QIVO-Setup.exe", "MZ placeholder"},
    });
}

}  // namespace qivo::test
