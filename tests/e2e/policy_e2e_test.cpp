// The interface under the shell's content security policy, in the engine a
// shop runs it in: every asset carries the policy, a script put into the page
// does not run, and the demo's screens, a sale's receipt printed and shared as
// an image, and the label sheet raise no violation.

#include "e2e_env.hpp"
#include "harness.hpp"

#include <gtest/gtest.h>
#include <libsoup/soup.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace qivo::test {
namespace {

// Receives the engine's violation reports.
struct ReportServer {
    // Each POST to /violations appends its body as one report and is answered with 204. this is
    // passed as handler data, so the object must stay where it was built. Listening on port 0
    // takes a free loopback port.
    ReportServer() : server(soup_server_new(nullptr, nullptr)) {
        soup_server_add_handler(
            server, "/violations",
            +[](SoupServer*, SoupServerMessage* message, const char*, GHashTable*, gpointer data) {
                auto& self = *static_cast<ReportServer*>(data);
                SoupMessageBody* body = soup_server_message_get_request_body(message);
                GBytes* bytes = soup_message_body_flatten(body);
                gsize size = 0;
                const auto* text = static_cast<const char*>(g_bytes_get_data(bytes, &size));
                // A request without body data is stored as an empty report rather than skipped, so
                // every request is counted.
                self.reports.emplace_back(text ? std::string(text, size) : std::string());
                g_bytes_unref(bytes);
                soup_server_message_set_status(message, 204, nullptr);
            },
            this, nullptr);
        GError* error = nullptr;
        if (!soup_server_listen_local(server, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) throw std::runtime_error(error->message);
        GSList* uris = soup_server_get_uris(server);
        // The address is built from the first listening URI; it is what the policy's report-uri
        // names.
        address = "http://127.0.0.1:" + std::to_string(g_uri_get_port(static_cast<GUri*>(uris->data))) + "/violations";
        g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    }
    ~ReportServer() {
        soup_server_disconnect(server);
        g_object_unref(server);
    }
    SoupServer* server;
    std::string address;
    std::vector<std::string> reports;
};

// The shipped shell whose policy also names where violations are reported.
struct ReportingShell {
    // Members are built in declaration order: reports first, so its address exists when policy is
    // built, then security and context from policy, and the shell last, once the context is
    // finished. Reordering the member declarations would read members that are not yet built.
    ReportingShell()
        : policy(std::string(embedded_context().security.content_security_policy) + "; report-uri " + reports.address),
          security([this] {
              SecurityConfig config = embedded_context().security;
              config.content_security_policy = policy;
              return config;
          }()),
          context{embedded_context().package, embedded_context().window, embedded_context().origin, security,
                  embedded_context().external_addresses, embedded_context().window_icon_png, embedded_context().assets},
          running(context) {
        wait_until_mounted(running.view());
    }
    WebKitWebView* view() const { return running.view(); }

    // Every report so far, once a violation made now has been reported.
    std::vector<std::string> reports_until_now() {
        // A fresh inline script is always refused under the policy, so its report serves as a
        // marker. Recognised as a script-src report for inline code, its arrival is taken as the
        // point by which earlier violations have come in.
        run_js(view(), "const probe = document.createElement('script');"
                       "probe.textContent = 'window.probeRan = true';"
                       "document.head.append(probe); probe.remove(); return null;");
        const auto probe_reported = [&] {
            return !reports.reports.empty() && reports.reports.back().find("script-src") != std::string::npos &&
                   reports.reports.back().find("\"inline\"") != std::string::npos;
        };
        if (!spin_until(probe_reported)) throw std::runtime_error("the probe's violation was not reported");
        // The probe's own report is dropped and the list is cleared, so a second call returns only
        // violations made since this one.
        std::vector<std::string> earlier(reports.reports.begin(), reports.reports.end() - 1);
        reports.reports.clear();
        return earlier;
    }

    ReportServer reports;
    std::string policy;
    SecurityConfig security;
    AppContext context;
    RunningShell running;
};

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ShellPolicy, EveryAssetCarriesItAndScriptsPutIntoThePageDoNotRun) {
    RunningShell running;
    WebKitWebView* view = running.view();
    wait_until_mounted(view);
    // Fetches the HTML entry, the module script the page itself names, a demo image and a
    // client-side route path. Each reply must carry the same policy and the nosniff header.
    const std::string headers = run_js(view, R"JS(
        const script = document.querySelector('script[type=module]').getAttribute('src');
        const replies = await Promise.all(['/index.html', script, '/demo/products/prod_01.webp', '/customer'].map((p) => fetch(p)));
        return replies.map((r) => [r.headers.get('content-security-policy'), r.headers.get('x-content-type-options')]);
    )JS");
    const nlohmann::json expected_one = {std::string(embedded_context().security.content_security_policy), "nosniff"};
    // Four identical pairs, one per fetched path, in request order.
    EXPECT_EQ(headers, nlohmann::json::array({expected_one, expected_one, expected_one, expected_one}).dump());

    // The injected element and eval must both be refused. The listener records script-src-elem for
    // the element and then script-src for eval, and the setTimeout lets the queued violation
    // events reach it before the function returns.
    EXPECT_EQ(run_js(view, R"JS(
        const refused = [];
        document.addEventListener('securitypolicyviolation', (e) => refused.push(e.violatedDirective));
        const script = document.createElement('script');
        script.textContent = 'window.injectedRan = true';
        document.head.append(script);
        let evaluated = false;
        try {
          evaluated = eval('true');
        } catch {
          // refused by the policy
        }
        await new Promise((resolve) => setTimeout(resolve));
        return [window.injectedRan === true, evaluated, refused];
    )JS"),
              R"([false,false,["script-src-elem","script-src"]])");
}

TEST(ShellPolicy, TheDemoTheReceiptImageAndTheLabelSheetRaiseNoViolation) {
    ReportingShell shell;
    WebKitWebView* view = shell.view();
    const fs::path downloads = e2e_home() / "Saved Downloads";
    int prints = 0;
    // Each print request is counted and claimed by returning TRUE, so no dialog is left open to
    // stall the test.
    const gulong print_handler = g_signal_connect(
        view, "print", G_CALLBACK(+[](WebKitWebView*, WebKitPrintOperation*, gpointer data) -> gboolean {
            ++*static_cast<int*>(data);
            return TRUE;  // the dialog itself is WebKit's
        }),
        &prints);

    start_single_store_demo(view);

    // A sale, its receipt printed and shared as an image.
    load_interface(view, "/POS", "document.querySelectorAll('.product-card').length > 0");
    run_js(view, "document.querySelector('.product-card').click(); return null;");
    wait_for(view, "return document.querySelector('[data-testid=\"cart-item-count\"]')?.textContent === '(1)';");
    run_js(view, "document.querySelector('[data-testid=\"confirm-order\"]').click(); return null;");
    wait_for(view, "return /INV-DEMO-/.test(document.getElementById('invoiceArea')?.textContent ?? '');");
    run_js(view, click_button("Print Receipt"));
    // One print after the receipt and a second after the label sheet; the count is checked at each
    // point.
    EXPECT_TRUE(spin_until([&] { return prints == 1; }));
    run_js(view, click_button("Share on WhatsApp"));
    wait_for(view, "return document.body.textContent.includes('Invoice image copied & downloaded!');", 30s);
    const auto png = [&] {
        // The folder is made when the download starts, which may still be ahead.
        std::error_code missing;
        // With an error_code, a folder that does not exist yet gives an empty iteration instead of
        // an exception.
        for (const auto& entry : fs::directory_iterator(downloads, missing))
            if (entry.path().filename().string().starts_with("QIVO-Invoice-")) return read_bytes(entry.path());
        return std::string();
    };
    // Retried until a file starting with the PNG signature appears; a file that is still empty or
    // partly written fails the check and is read again.
    EXPECT_TRUE(spin_until([&] { return png().starts_with("\x89PNG\r\n\x1a\n"); })) << "no receipt image downloaded";

    // The label sheet: barcodes drawn, printed alone.
    load_interface(view, "/settings?tab=receipts",
                   "[...document.querySelectorAll('[role=tab]')].some((t) => t.textContent.includes('Label Sheet'))");
    run_js(view, "[...document.querySelectorAll('[role=tab]')].find((t) => t.textContent.includes('Label Sheet')).click();"
                 "return null;");
    wait_for(view, "return document.querySelectorAll('.sticker svg rect').length > 0;");
    run_js(view, click_button("Print Label Sheet"));
    EXPECT_TRUE(spin_until([&] { return prints == 2; }));
    // The handler holds a pointer to the local counter, so it is removed before the test's other
    // steps run.
    g_signal_handler_disconnect(view, print_handler);

    // Every screen of the route table, each until it shows.
    const std::string walked = run_js(view, R"JS(
        const router = document.querySelector('#app').__vue_app__.config.globalProperties.$router;
        const leavesTheDemo = ['/welcome', '/login', '/register'];
        const paths = [...new Set(router.getRoutes().map((r) => r.path))]
          .filter((p) => !p.includes(':') && !leavesTheDemo.includes(p));
        const shown = () => new Promise((resolve) => {
          const look = () => (document.querySelector('main.page, .auth-layout') ? resolve() : requestAnimationFrame(look));
          look();
        });
        for (const path of paths) {
          await router.push(path).catch(() => undefined);
          await shown();
        }
        return paths.length;
    )JS", 60s);
    // More than 20 routes guards against a walk that visits almost nothing and so proves little.
    EXPECT_GT(std::stoi(walked), 20);

    // Compared with an empty vector, so the text of any violation appears in the failure message.
    EXPECT_EQ(shell.reports_until_now(), std::vector<std::string>{});
}

}  // namespace
}  // namespace qivo::test
