/*
 * Checks content_type, which takes a MIME type from the path's extension in any letter case. When
 * the extension is unknown or missing, the leading bytes decide instead. Bytes that match no
 * signature read as plain text unless they hold control bytes or a nul, which give octet-stream.
 * The second test checks that the built asset table stores, in each entry, the type worked out
 * when it was built.
 */
#include "core/content_type.hpp"

#include "fixture_table.hpp"

#include <gtest/gtest.h>

namespace qivo {
namespace {

TEST(ContentType, ByExtensionThenByBytes) {
    using namespace std::string_literals;
    struct Case {
        std::string path;
        std::string bytes;
        const char* type;
    };
    const std::string png = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s;
    // ".exe" is not among the known extensions here, so its bytes decide. They match no signature
    // and hold a nul, so they give octet-stream, as the "nul" case does.
    const Case cases[] = {
        {"/assets/index-4f2a.js", "export default 1", "text/javascript"},  // module scripts need a JS type
        {"/assets/worker.mjs", "", "text/javascript"},
        {"/assets/index-9c1d.css", "body{}", "text/css"},
        {"/index.html", "<!DOCTYPE html>", "text/html"},
        {"/demo/products/rice.svg", "<svg/>", "image/svg+xml"},
        {"/demo/brands/acme.webp", "RIFF\0\0\0\0WEBPVP8 "s, "image/webp"},
        {"/favicon.ico", "\0\0\1\0"s, "image/vnd.microsoft.icon"},
        {"/logo.png", png, "image/png"},
        {"/manifest.json", "{}", "application/json"},
        {"/assets/inter-latin.woff2", "wOF2", "font/woff2"},
        {"/LOGO.PNG", png, "image/png"},                          // extensions in any case
        {"/assets/data.json", "<!DOCTYPE html>", "application/json"},  // a known extension wins
        // Unknown or missing extension: the bytes decide.
        {"/downloads/image.bin", png, "image/png"},
        {"/downloads/photo", "\xFF\xD8\xFF\xE0"s, "image/jpeg"},
        {"/downloads/pic.dat", "RIFF\x10\0\0\0WEBPVP8L"s, "image/webp"},
        {"/downloads/page", "\xEF\xBB\xBF  <!doctype HTML><p>", "text/html"},
        {"/downloads/drawing", "<?xml version=\"1.0\"?>\n<svg xmlns=\"x\"/>", "image/svg+xml"},
        {"/downloads/font", "wOFF....", "font/woff"},
        {"/downloads/doc", "%PDF-1.7", "application/pdf"},
        {"/downloads/QIVO-Setup.exe", "MZ\x90\0"s, "application/octet-stream"},
        {"/downloads/readme", "plain words", "text/plain"},
        {"/downloads/blob", "\x01\x02\xFE\xFF"s, "application/octet-stream"},
        {"/downloads/nul", "text\0with nul"s, "application/octet-stream"},
        {"/.hidden", "plain", "text/plain"},  // a leading dot is no extension
        {"/downloads/empty", "", "text/plain"},
    };
    // The "s" literals keep their embedded nul bytes, which a plain char pointer would cut short.
    // bytes_of then turns each string into the bytes content_type reads.
    for (const auto& c : cases)
        EXPECT_EQ(content_type(c.path, test::bytes_of(c.bytes)), c.type) << c.path;
}

TEST(ContentType, RecordedInTheTableAtBuildTime) {
    const BuiltAssetTable built(test::fixture_files(), 1);
    const AssetTable table = built.view();
    // Each entry's mime field is set when the table is built and matches what content_type gives
    // for that path and content. The space in "rice bag.svg" stays in the key as given.
    EXPECT_EQ(table.find("/assets/index-abc123.js")->mime, "text/javascript");
    EXPECT_EQ(table.find("/demo/products/rice bag.svg")->mime, "image/svg+xml");
    EXPECT_EQ(table.find("/downloads/QIVO-Setup.exe")->mime, "application/octet-stream");
}

}  // namespace
}  // namespace qivo
