/*
 * Tests ExternalAddressPolicy, which decides which addresses may be handed to outside
 * applications, and shown_in_web_view, which decides which addresses stay inside the web view. One
 * shared table drives both the plain allow test and a comparison with the address regular
 * expression in the second test. The entries marked beyond_pattern are the international telephone
 * numbers and the recipient-less mail addresses, which the policy accepts although the expression
 * refuses them. Further tests cover a policy built from other prefixes, the length limit, and how
 * handed_over rewrites mail addresses.
 */
#include "core/app_config.hpp"
#include "core/external_address.hpp"

#include <gtest/gtest.h>

#include <array>
#include <regex>
#include <string>

namespace qivo {
namespace {

// One address with the answer expected from allows.
struct Allowed {
    std::string address;
    bool allowed;
    bool beyond_pattern = false;  // allowed on purpose where the address pattern refuses it
};

const Allowed allowed_cases[] = {
    {"https://wa.me/send?phone=923001234567&text=Hi", true},
    {"http://example.com/export?preset=today", true},
    {"mailto:owner@shop.pk", true},
    {"tel:03001234567", true},
    {"tel:12", true},
    {"tel:1", false},  // needs a word character and at least one more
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
    // A number in international form: "+" and digits only.
    {"tel:+923001234567", true, true},
    {"tel:+1", true, true},
    {"tel:+", false},
    {"tel:++923001234567", false},
    {"tel:+92 300 1234567", false},
    {"tel:+92-300-1234567", false},
    {"tel:+923001234567\n", false},
    {"tel:+923001234567;ext=12", false},
    {"tel:+923001234567?body=x", false},
    {"tel:+\xd9\xa9\xd9\xa2", false},  // digits of another script
    {"TEL:+923001234567", false},
    {"https://+923001234567", false},  // only after "tel:"
    // A mail with no recipient: a subject or a body among its fields.
    {"mailto:?subject=Support%20request&body=Printer", true, true},
    {"mailto:?body=x", true, true},
    {"mailto:?Subject=x&attach=/etc/passwd", true, true},  // handed over without the attachment
    {"mailto:?", false},
    {"mailto:?attach=/home/owner/.ssh/id_rsa", false},
    {"mailto:?to=a@b.pk&cc=c@d.pk", false},
    {"mailto:?subjects=x&bodyx=y", false},
    {"mailto:?#subject=x", false},
    {"mailto:??subject=x", false},
    {"mailto:&subject=x", false},
    {"MAILTO:?subject=x", false},
    {"https://?subject=x", false},  // only after "mailto:"
};

// Every entry, including the beyond_pattern ones, is checked against a policy built from the
// `security` settings.
TEST(ExternalAddressPolicy, OnlyMailTelephoneAndWebAddresses) {
    const ExternalAddressPolicy policy(security);
    for (const auto& c : allowed_cases) EXPECT_EQ(policy.allows(c.address), c.allowed) << c.address;
}

TEST(ExternalAddressPolicy, AgreesWithTheAddressPatternItReplacesButForTwoForms) {
    const std::regex pattern(R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)", std::regex::ECMAScript);
    const ExternalAddressPolicy policy(security);
    for (const auto& c : allowed_cases) {
        const bool matches = std::regex_search(c.address, pattern);
        // For the two extra forms only the expression's refusal is checked, because the first test
        // already states the policy's answer.
        if (c.beyond_pattern)
            EXPECT_FALSE(matches) << c.address;
        else
            EXPECT_EQ(policy.allows(c.address), matches) << c.address;
    }
}

// With only the web prefixes configured, both extra forms are refused by allows and by
// handed_over, so they depend on "tel:" and "mailto:" being among the prefixes.
TEST(ExternalAddressPolicy, TheTwoFormsAreOnlyAllowedWithTheirBeginning) {
    const std::array<std::string_view, 2> web = {"http://", "https://"};
    const ExternalAddressPolicy web_only(web, security.external_address_max_length);
    EXPECT_FALSE(web_only.allows("tel:+923001234567"));
    EXPECT_FALSE(web_only.allows("mailto:?subject=x"));
    EXPECT_FALSE(web_only.handed_over("mailto:?subject=x").has_value());
}

TEST(ExternalAddressPolicy, LongAddressesAreScannedFlatAndRefusedOverTheLimit) {
    // The size of a chat link made of a customer name of a million characters.
    const std::string long_link = "https://api.whatsapp.com/send?text=" + std::string(1 << 20, 'a');
    // A mail address of over a million characters whose fields include an attachment; under the
    // configured limit, handed_over gives nothing for it.
    const std::string long_mail = "mailto:" + std::string(1 << 20, 'b') + "@shop.pk?subject=x&attach=y";
    const ExternalAddressPolicy shipped(security);
    EXPECT_FALSE(shipped.allows(long_link));
    EXPECT_FALSE(shipped.handed_over(long_mail).has_value());

    const std::size_t limit = security.external_address_max_length;
    // Each start is padded with '1' to exactly the limit, which must pass, and then one character
    // more, which must fail, for allows and handed_over alike. For a limit L and the
    // four-character start "tel:", L - 4 ones are appended.
    for (const std::string start : {"tel:", "tel:+", "mailto:?body=", "https://wa.me/send?text="}) {
        const std::string at_limit = start + std::string(limit - start.size(), '1');
        EXPECT_TRUE(shipped.allows(at_limit)) << start;
        EXPECT_TRUE(shipped.handed_over(at_limit).has_value()) << start;
        EXPECT_FALSE(shipped.allows(at_limit + "1")) << start;
        EXPECT_FALSE(shipped.handed_over(at_limit + "1").has_value()) << start;
    }

    // Under a limit that lets them through, the check and the mail fields stay a flat scan.
    const ExternalAddressPolicy roomy(security.external_address_prefixes, 4 << 20);
    EXPECT_TRUE(roomy.allows(long_link));
    const auto mail = roomy.handed_over(long_mail);
    ASSERT_TRUE(mail.has_value());
    // The attach field is dropped, while the recipient and the subject are kept.
    EXPECT_TRUE(mail->ends_with("@shop.pk?subject=x"));
}

TEST(ExternalAddressPolicy, MailAddressesKeepOnlyTheirSubjectAndBody) {
    struct Case {
        const char* address;
        std::optional<std::string> handed;
    };
    // handed_over keeps only fields named subject or body, in any letter case and in their order.
    // Empty fields between ampersands and everything after '#' are dropped. A recipient-less mail
    // left with neither field gives nullopt, and other schemes come back unchanged.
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
        {"mailto:?subject=Support%20request&body=Line%0Aline", "mailto:?subject=Support%20request&body=Line%0Aline"},
        {"mailto:?to=x@evil.pk&subject=Hi&attach=/etc/passwd&body=x#cc=y", "mailto:?subject=Hi&body=x"},
        {"mailto:?attach=x&cc=y@z.pk", std::nullopt},
        {"tel:+923001234567", "tel:+923001234567"},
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
    // Only the exact app origin, followed by nothing or by a path or query, is allowed, along with
    // a blob of that origin, about: pages and data: addresses. Any other scheme, host, port or
    // user part is refused.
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
