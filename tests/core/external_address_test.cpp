#include "core/app_config.hpp"
#include "core/external_address.hpp"

#include <gtest/gtest.h>

#include <array>
#include <regex>
#include <string>

namespace qivo {
namespace {

struct Allowed {
    std::string address;
    bool allowed;
};

const Allowed allowed_cases[] = {
    {"https://wa.me/send?phone=923001234567&text=Hi", true},
    {"http://example.com/export?preset=today", true},
    {"mailto:owner@shop.pk", true},
    {"tel:03001234567", true},
    {"tel:12", true},
    {"tel:+923001234567", false},  // "+" is no word character
    {"tel:1", false},              // needs a word character and at least one more
    {"https://x", false},
    {"https://-bad.example", false},
    {"HTTPS://EXAMPLE.COM", false},  // the beginnings are case-sensitive
    {"ftp://files.example.com/a", false},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"qivo://qivo-app/index.html", false},
    {"blob:qivo://qivo-app/1234", false},
    {" https://example.com", false},  // anchored at the start
    {"https://a\nb", false},          // the character after the first word character ends no line
    {"mailto:a\rb", false},
    {"https://ab\n", true},  // a second word character is that character
    {"", false},
};

TEST(ExternalAddressPolicy, OnlyMailTelephoneAndWebAddresses) {
    const ExternalAddressPolicy policy(security);
    for (const auto& c : allowed_cases) EXPECT_EQ(policy.allows(c.address), c.allowed) << c.address;
}

TEST(ExternalAddressPolicy, AgreesWithTheAddressPatternItReplaces) {
    const std::regex pattern(R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)", std::regex::ECMAScript);
    const ExternalAddressPolicy policy(security);
    for (const auto& c : allowed_cases)
        EXPECT_EQ(policy.allows(c.address), std::regex_search(c.address, pattern)) << c.address;
}

TEST(ExternalAddressPolicy, LongAddressesAreScannedFlatAndRefusedOverTheLimit) {
    // The size of a chat link made of a customer name of a million characters.
    const std::string long_link = "https://api.whatsapp.com/send?text=" + std::string(1 << 20, 'a');
    const std::string long_mail = "mailto:" + std::string(1 << 20, 'b') + "@shop.pk?subject=x&attach=y";
    const ExternalAddressPolicy shipped(security);
    EXPECT_FALSE(shipped.allows(long_link));
    EXPECT_FALSE(shipped.handed_over(long_mail).has_value());

    const std::string at_limit = "tel:" + std::string(security.external_address_max_length - 4, '1');
    EXPECT_TRUE(shipped.allows(at_limit));
    EXPECT_FALSE(shipped.allows(at_limit + "1"));

    // Under a limit that lets them through, the check and the mail fields stay a flat scan.
    const ExternalAddressPolicy roomy(security.external_address_prefixes, 4 << 20);
    EXPECT_TRUE(roomy.allows(long_link));
    const auto mail = roomy.handed_over(long_mail);
    ASSERT_TRUE(mail.has_value());
    EXPECT_TRUE(mail->ends_with("@shop.pk?subject=x"));
}

TEST(ExternalAddressPolicy, MailAddressesKeepOnlyTheirSubjectAndBody) {
    struct Case {
        const char* address;
        std::optional<std::string> handed;
    };
    const Case cases[] = {
        {"mailto:orders@supplier.pk", "mailto:orders@supplier.pk"},
        {"mailto:orders@supplier.pk?attach=/home/owner/.ssh/id_rsa&body=x", "mailto:orders@supplier.pk?body=x"},
        {"mailto:support@qivo.pk?subject=Issue%20report&body=Line%0Aline",
         "mailto:support@qivo.pk?subject=Issue%20report&body=Line%0Aline"},
        {"mailto:a@b.pk?Subject=Hi&BODY=x&cc=c@d.pk&bcc=e@f.pk&to=g@h.pk",
         "mailto:a@b.pk?Subject=Hi&BODY=x"},
        {"mailto:a@b.pk?attachment=x&subjects=y&body", "mailto:a@b.pk?body"},
        {"mailto:a@b.pk?attach=x", "mailto:a@b.pk"},
        {"mailto:a@b.pk?subject=x#attach=y", "mailto:a@b.pk?subject=x"},
        {"mailto:a@b.pk?&&subject=x&", "mailto:a@b.pk?subject=x"},
        {"tel:03001234567?attach=x", "tel:03001234567?attach=x"},  // only mail addresses have fields
        {"https://wa.me/send?text=Hi&attach=x", "https://wa.me/send?text=Hi&attach=x"},
        {"MAILTO:a@b.pk?attach=x", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
    };
    const ExternalAddressPolicy policy(security);
    for (const auto& c : cases) EXPECT_EQ(policy.handed_over(c.address), c.handed) << c.address;
}

TEST(ShownInWebView, OnlyTheInterfacesOwnOriginStaysInPlace) {
    struct Case {
        const char* address;
        bool shown;
    };
    const Case cases[] = {
        {"qivo://qivo-app/customer", true},
        {"qivo://qivo-app", true},
        {"qivo://qivo-app?x=1", true},
        {"blob:qivo://qivo-app/1", true},
        {"about:blank", true},
        {"about:srcdoc", true},
        {"data:text/html,x", true},  // frames only: the engine keeps data: out of the top frame
        {"https://example.com", false},
        {"http://localhost:8000", false},
        {"https://qivo-app/", false},
        {"qivo://qivo-app.example.com/", false},
        {"qivo://qivo-app:80/", false},
        {"qivo://evil@qivo-app/", false},
        {"qivo://other/", false},
        {"blob:https://example.com/1", false},
        {"tel:0300", false},
        {"mailto:a@b.pk", false},
        {"file:///tmp/x", false},
        {"whatsapp://send", false},
        {"no-scheme", false},
    };
    for (const auto& c : cases) EXPECT_EQ(shown_in_web_view(c.address, page_origin), c.shown) << c.address;
}

}  // namespace
}  // namespace qivo
