/*
 * Tests how a request is turned into an asset. resolve_asset removes the query and fragment,
 * decodes escapes, and tries the path as it is, with ".html" or with "/index.html"; every other
 * request is answered with "/index.html". A table built once from the shared fixture files serves
 * the parameterised cases, and decode_request_path and path_on_origin are checked on their own.
 */
#include "core/request_path.hpp"

#include "fixture_table.hpp"

#include <gtest/gtest.h>

namespace qivo {
namespace {

struct Resolution {
    const char* request;
    const char* asset;
};

// Lets gtest name each parameter by its request and expected asset rather than by raw bytes.
void PrintTo(const Resolution& r, std::ostream* out) { *out << '"' << r.request << "\" -> " << r.asset; }

class ResolveAsset : public testing::TestWithParam<Resolution> {
protected:
    // Static inline, so one table is built for the suite and shared by every parameter.
    static inline const BuiltAssetTable built{test::fixture_files(), 5};
};

TEST_P(ResolveAsset, AnswersWithTheExpectedAsset) {
    const auto& [request, asset] = GetParam();
    EXPECT_EQ(resolve_asset(built.view(), request).path, asset) << "request " << request;
}

// The fragment is cut before the query: in "/download#part?x" the '#' comes first, so "?x" belongs
// to the fragment and the path stays "/download". "/guide//" loses one slash and becomes
// "/guide/", which matches no asset with either suffix and so goes to the interface.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveAsset,
    testing::Values(Resolution{"/", "/index.html"}, Resolution{"", "/index.html"},
                    Resolution{"/index.html", "/index.html"},
                    Resolution{"/reports/", "/index.html"},             // looked up as /reports: a route
                    Resolution{"/customer", "/index.html"},             // a route of the interface
                    Resolution{"/download", "/download.html"},          // + ".html"
                    Resolution{"/download/", "/download.html"},         // one trailing slash dropped
                    Resolution{"/guide", "/guide/index.html"},          // + "/index.html"
                    Resolution{"/guide/", "/guide/index.html"},
                    Resolution{"/guide//", "/index.html"},              // only one slash is dropped
                    Resolution{"/POS?tab=sales", "/index.html"},        // query removed
                    Resolution{"/download?x=1#top", "/download.html"},  // query and fragment removed
                    Resolution{"/download#part?x", "/download.html"},   // fragment first
                    Resolution{"/assets/index-abc123.js?v=2", "/assets/index-abc123.js"},
                    Resolution{"/demo/products/rice%20bag.svg", "/demo/products/rice bag.svg"},
                    Resolution{"/demo/%C3%9Cn%C3%AFcode.txt", "/demo/Ünïcode.txt"},
                    Resolution{"/demo/%c3%9cn%c3%afcode.txt", "/demo/Ünïcode.txt"},  // lower-case hex
                    Resolution{"/%zz", "/%zz"},                        // invalid escape kept as it is
                    Resolution{"/%25zz", "/%zz"},                      // escaped percent sign
                    Resolution{"/Download", "/index.html"},            // assets are case-sensitive
                    Resolution{"/assets/missing.js", "/index.html"}));

TEST(DecodeRequestPath, ReplacesWhatIsNotText) {
    struct Case {
        const char* raw;
        const char* decoded;
    };
    // Invalid escapes are kept as written, "%2F" becomes a real slash, and the trailing slash of
    // "/caf%C3%A9/" is dropped. A broken sequence gets one replacement for its broken part, while
    // the surrogate-half case gets three.
    const Case cases[] = {
        {"/a%20b", "/a b"},
        {"/%FF.txt", "/\xEF\xBF\xBD.txt"},             // a byte that is no UTF-8
        {"/%C3", "/\xEF\xBF\xBD"},                     // cut-short sequence
        {"/%E2%82%28", "/\xEF\xBF\xBD("},              // one replacement for the broken part
        {"/%ED%A0%80", "/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate half: not UTF-8
        {"/%", "/%"},
        {"/%4", "/%4"},
        {"/%4g", "/%4g"},
        {"/%2F", "//"},
        {"/caf%C3%A9/", "/café"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(decode_request_path(c.raw), c.decoded) << "raw " << c.raw;
}

// The rest of the address is returned only when the origin is followed by nothing, a path or a
// query. A longer host or another scheme gives nullopt, and the bare origin gives an empty string.
TEST(PathOnOrigin, TakesOnlyAddressesOfTheOrigin) {
    constexpr std::string_view origin = "qivo://qivo-app";
    EXPECT_EQ(path_on_origin("qivo://qivo-app/index.html", origin), "/index.html");
    EXPECT_EQ(path_on_origin("qivo://qivo-app/POS?tab=sales", origin), "/POS?tab=sales");
    EXPECT_EQ(path_on_origin("qivo://qivo-app", origin), "");
    EXPECT_EQ(path_on_origin("qivo://qivo-app?x", origin), "?x");
    EXPECT_EQ(path_on_origin("qivo://qivo-app.evil/index.html", origin), std::nullopt);
    EXPECT_EQ(path_on_origin("qivo://other/index.html", origin), std::nullopt);
    EXPECT_EQ(path_on_origin("https://qivo-app/index.html", origin), std::nullopt);
}

}  // namespace
}  // namespace qivo
