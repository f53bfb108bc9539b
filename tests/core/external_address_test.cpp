#include "core/app_config.hpp"
#include "core/external_address.hpp"

#include <gtest/gtest.h>

namespace qivo {
namespace {

TEST(ExternalAddressPolicy, OnlyMailTelephoneAndWebAddresses) {
    const ExternalAddressPolicy policy(security.external_address_pattern);
    struct Case {
        const char* address;
        bool allowed;
    };
    const Case cases[] = {
        {"https://wa.me/send?phone=923001234567&text=Hi", true},
        {"http://example.com/export?preset=today", true},
        {"mailto:owner@shop.pk", true},
        {"tel:03001234567", true},
        {"tel:+923001234567", false},  // "+" is no word character
        {"tel:1", false},              // needs a word character and at least one more
        {"https://x", false},
        {"https://-bad.example", false},
        {"HTTPS://EXAMPLE.COM", false},  // the pattern is case-sensitive
        {"ftp://files.example.com/a", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"qivo://qivo-app/index.html", false},
        {"blob:qivo://qivo-app/1234", false},
        {" https://example.com", false},  // anchored at the start
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(policy.allows(c.address), c.allowed) << c.address;
}

TEST(ShownInWebView, InterfaceAndWebSchemesStayInPlace) {
    struct Case {
        const char* address;
        bool shown;
    };
    const Case cases[] = {
        {"qivo://qivo-app/customer", true}, {"QIVO://qivo-app/", true},   {"https://example.com", true},
        {"http://localhost:8000", true},    {"about:blank", true},        {"blob:qivo://qivo-app/1", true},
        {"data:text/html,x", true},         {"tel:0300", false},          {"mailto:a@b.pk", false},
        {"file:///tmp/x", false},           {"whatsapp://send", false},   {"no-scheme", false},
    };
    for (const auto& c : cases) EXPECT_EQ(shown_in_web_view(c.address, page_origin.scheme), c.shown) << c.address;
}

}  // namespace
}  // namespace qivo
