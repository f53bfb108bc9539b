// The interface's ways out, in the real shell with the single-store demo: the
// help centre's support mail with no support address set, told as opened only
// when an e-mail application took it, and a customer's WhatsApp statement,
// told as too long when its link is longer than the shell hands over. Both at
// the window's default size and at its minimum.

#include "e2e_env.hpp"
#include "harness.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace qivo::test {
namespace {

// Sets a form field as typing would.
std::string type_into(const std::string& id, const std::string& text) {
    // text is spliced in as JavaScript, so callers pass quoted literals or expressions. The result
    // is a block, so several can be joined before a return. The bubbling input event is the one
    // typing dispatches.
    return "{ const field = document.getElementById('" + id + "'); field.value = " + text +
           "; field.dispatchEvent(new Event('input', { bubbles: true })); }";
}

// text must be a JavaScript string literal with its quotes; innerText covers only rendered text.
std::string shown(const std::string& text) { return "return document.body.innerText.includes(" + text + ");"; }

// The default application goes away (its program is missing) while the object lives.
struct NoDefaultApplication {
    // Renaming the program takes the default application away for as long as the object lives. The
    // destructor puts it back even when a helper throws out of the scope.
    NoDefaultApplication() { fs::rename(e2e_home() / "opener.sh", e2e_home() / "opener.away"); }
    ~NoDefaultApplication() { fs::rename(e2e_home() / "opener.away", e2e_home() / "opener.sh"); }
    NoDefaultApplication(const NoDefaultApplication&) = delete;
    NoDefaultApplication& operator=(const NoDefaultApplication&) = delete;
};

// The parameter is the window's width and height.
class LinksInShell : public testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override {
        wait_until_mounted(view());
        const auto [width, height] = GetParam();
        gtk_window_resize(running_.window(), width, height);
        const std::string size = nlohmann::json::array({width, height}).dump();
        // Resizing is asynchronous, so the page's reported size is polled until it matches the
        // [width,height] text; a size the window did not take ends the test here and shows the
        // size it got.
        ASSERT_TRUE(spin_until([&] { return page_size(view()) == size; })) << page_size(view());
        start_single_store_demo(view());
        // Cleared after the demo starts, so only launches made by the test body appear in the log.
        fs::remove(e2e_home() / "opened.log");
    }
    WebKitWebView* view() const { return running_.view(); }
    std::string shot(const std::string& name) const {
        // Screenshots are named by width only, for example shell-support-opened-1024.
        return name + "-" + std::to_string(GetParam().first);
    }
    RunningShell running_;
};

TEST_P(LinksInShell, SupportMailIsSaidOpenedOnlyWhenAnEmailApplicationTookIt) {
    load_interface(view(), "/support", "document.body.innerText.includes('Help & Support Center')");
    run_js(view(), click_button("Contact Support"));
    wait_for(view(), "return !!document.getElementById('support-contact-form');");
    run_js(view(), type_into("support-store", "'Marlune Mart Clifton'") + type_into("support-phone", "'Hina 0300 7654321'") +
                       type_into("support-message", "'The drawer does not open.'") + "return null;");
    run_js(view(), click_button("Submit Ticket"));
    wait_for(view(), shown("'Your e-mail application has opened with this message. Fill in the recipient there, then press Send.'"));
    save_screenshot(running_.window(), shot("shell-support-opened"));
    // Waits until a mailto: line has arrived, then returns the whole log; starts_with below also
    // requires that line to be the first one.
    const std::string contact = opened_after("mailto:");
    EXPECT_TRUE(contact.starts_with("mailto:?subject=Support%20request%3A%20POS%20%26%20Thermal%20Printing")) << contact;
    EXPECT_NE(contact.find("&body=Store%20%2F%20Branch%3A%20Marlune%20Mart%20Clifton"), std::string::npos) << contact;
    // The dialog closing after a successful hand-over is part of what is checked.
    wait_for(view(), "return !document.getElementById('support-contact-dialog');");

    // No application to take the report: said, and the report kept.
    fs::remove(e2e_home() / "opened.log");
    run_js(view(), click_button("Report an Issue"));
    wait_for(view(), "return !!document.getElementById('support-issue-form');");
    run_js(view(), type_into("issue-description", "'Receipt cut off at the logo.'") + "return null;");
    {
        // Scoped so that the opener is back in place before the report is sent again below.
        const NoDefaultApplication away;
        run_js(view(), click_button("Send Report"));
        wait_for(view(), shown("'No e-mail application could be opened. Your message is still here'"));
        save_screenshot(running_.window(), shot("shell-support-not-opened"));
    }
    // run_js returns JSON text, so the expected value carries its quotes; the typed report must
    // survive the failed send.
    EXPECT_EQ(run_js(view(), "return document.getElementById('issue-description').value;"), "\"Receipt cut off at the logo.\"");
    EXPECT_EQ(run_js(view(), "return !document.body.innerText.includes('has opened');"), "true");
    const std::string send_report_in_view =
        "const send = [...document.querySelectorAll('button')].find((b) => b.textContent.includes('Send Report'));"
        "const box = send.getBoundingClientRect();"
        "return box.top >= 0 && box.bottom <= innerHeight && box.right <= innerWidth;";
    // At both window sizes the button must lie wholly inside the viewport, so it can be pressed
    // again without scrolling.
    EXPECT_EQ(run_js(view(), send_report_in_view), "true");

    // Sent again once there is one.
    run_js(view(), click_button("Send Report"));
    wait_for(view(), shown("'Your e-mail application has opened with this message.'"));
    EXPECT_TRUE(opened_after("mailto:").starts_with("mailto:?subject=Issue%20report%3A%20Sales%20%26%20POS&body="));
}

TEST_P(LinksInShell, StatementTooLongToSendIsSaidAndOpensNothing) {
    load_interface(view(), "/customer?tab=customers", "document.querySelectorAll('.customer-row').length > 0");
    run_js(view(), "document.querySelector('.customer-row').click(); return null;");
    wait_for(view(), shown("'Customer Account #'"));
    run_js(view(), click_button("WhatsApp"));
    // A short statement opens normally, which shows that the later refusal comes from length
    // alone.
    EXPECT_TRUE(opened_after("https://api.whatsapp.com/send?").starts_with("https://api.whatsapp.com/send?phone=92"));

    fs::remove(e2e_home() / "opened.log");
    run_js(view(), "document.querySelector('button[title=\"Edit Customer\"]').click(); return null;");
    wait_for(view(), "return !!document.getElementById('edit-customer-name');");
    // "Zainab Bibi " is 12 characters and "Khanum " is 7, so 12 + 7 × 10000 = 70012 characters are
    // typed, just over the 70000 checked below.
    run_js(view(), type_into("edit-customer-name", "'Zainab Bibi ' + 'Khanum '.repeat(10000)") + "return null;");
    run_js(view(), click_button("Update Customer"));
    // The heading shows the name's start; the whole name is its tooltip.
    wait_for(view(), "return !document.getElementById('editCustomerModal') && "
                     "document.querySelector('.details-name').title.length > 70000;");
    run_js(view(), click_button("WhatsApp"));
    wait_for(view(), shown("\"This statement is too long to send through WhatsApp. Shorten the customer's name or phone number, then send it again.\""));
    save_screenshot(running_.window(), shot("shell-statement-too-long"));
    // The log was cleared before the edit, so if the sentinel is the log's only line, the WhatsApp
    // click launched nothing.
    run_js(view(), "window.open('https://top.example/sentinel'); return null;");
    EXPECT_EQ(opened_after("https://top.example/sentinel"), "https://top.example/sentinel\n");
}

// Instances are named from the pair, such as 1366x768.
INSTANTIATE_TEST_SUITE_P(WindowSizes, LinksInShell, testing::Values(std::pair{1366, 768}, std::pair{1024, 600}),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

}  // namespace
}  // namespace qivo::test
