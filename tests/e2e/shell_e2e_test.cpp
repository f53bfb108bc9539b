// The real shell with the embedded interface, driven from its own page.

#include "e2e_env.hpp"
#include "harness.hpp"
#include "x11_session.hpp"

#include "core/asset_table_builder.hpp"

#include <gtest/gtest.h>
#include <libsoup/soup.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>
#include <algorithm>

namespace fs = std::filesystem;

namespace qivo::test {

// Drives the real shell, a GTK window holding a WebKit view, through scripts run in its page, and
// checks the window, the command channel, where addresses go, downloads, dialogs and storage from
// the outside. ShellTest keeps one RunningShell for the whole suite, so each of its tests must
// leave the window and page as it found them. FixtureShell instead runs the shipped configuration
// over an in-memory table of fixture pages, with a content security policy that can be swapped.
// ShellExit and ShellStorage start their own shells; the storage test spawns this test binary
// twice with --storage-child, and storage_child writes or reads storage and prints what it found.
// Downloads, opened.log and opener.sh are looked up under e2e_home, the directory named by the
// environment variable in home_variable.
fs::path e2e_home() { return std::getenv(home_variable); }

namespace {

// One shell for the tests that leave the window as they found it.
class ShellTest : public testing::Test {
protected:
    // Runs once before the suite's first test; waiting until the interface is mounted means every
    // test starts with the page in place.
    static void SetUpTestSuite() {
        shell_ = new RunningShell();
        wait_until_mounted(shell_->view());
    }
    // Runs once after the suite's last test; the pointer is reset so nothing can reach the deleted
    // shell.
    static void TearDownTestSuite() {
        delete shell_;
        shell_ = nullptr;
    }
    static WebKitWebView* view() { return shell_->view(); }
    static GtkWindow* window() { return shell_->window(); }
    // Runs body as a script in the shared view and returns its result as JSON text, which is why
    // expected values read like "null" or "\"kept\"".
    static std::string js(const std::string& body) { return run_js(view(), body); }

    // One instance per process, shared by every ShellTest test.
    static inline RunningShell* shell_ = nullptr;
};

TEST_F(ShellTest, OpensTheMainWindowAsConfigured) {
    EXPECT_STREQ(gtk_window_get_title(window()), "Tovalmark QIVO - Marlune");
    // page_size gives the page's size as JSON text; 1366x768 is the configured size that the
    // resize tests return to.
    EXPECT_EQ(page_size(view()), "[1366,768]");
    // The entry page on the shell's origin (the interface's router may then change the address).
    EXPECT_EQ(js("return [location.origin, performance.getEntriesByType('navigation')[0].name];"),
              R"(["qivo://qivo-app","qivo://qivo-app/index.html"])");
    EXPECT_TRUE(gtk_window_get_resizable(window()));

    GdkPixbuf* icon = gtk_window_get_icon(window());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(gdk_pixbuf_get_width(icon), 32);
    EXPECT_EQ(gdk_pixbuf_get_height(icon), 32);
    EXPECT_TRUE(gdk_pixbuf_get_has_alpha(icon));

    // Centred on the 1920x1080 screen, within the window manager's frame.
    GdkRectangle frame{};
    // The frame extents include the window manager's decorations, so the frame's centre is
    // compared within 24 pixels; for example x 277 and width 1366 give a centre of 960, half of
    // 1920.
    gdk_window_get_frame_extents(gtk_widget_get_window(GTK_WIDGET(window())), &frame);
    EXPECT_NEAR(frame.x + frame.width / 2, 1920 / 2, 24);
    EXPECT_NEAR(frame.y + frame.height / 2, 1080 / 2, 24);

    // Dropped files never reach the page.
    EXPECT_EQ(gtk_drag_dest_get_target_list(GTK_WIDGET(view())), nullptr);
}

TEST_F(ShellTest, WindowHasTheDesktopsThemeAndPassesNoneOfItsOwnOn) {
    // The shell starts on an empty theme of its own and loads the desktop's
    // (GTK's default here) before the window is shown: the window's text has
    // that theme's dark colour, not the unstyled white, and the programs the
    // shell starts are not told to use the empty theme.
    GdkRGBA text{};
    gtk_style_context_get_color(gtk_widget_get_style_context(GTK_WIDGET(window())), GTK_STATE_FLAG_NORMAL, &text);
    // White sums to 3.0 and black to 0.0, so a sum under 1.5 means a dark text colour.
    EXPECT_LT(text.red + text.green + text.blue, 1.5) << text.red << " " << text.green << " " << text.blue;
    const char* theme = g_getenv("GTK_THEME");
    // An unset variable is compared as an empty string, because STRNE cannot take a null pointer.
    EXPECT_STRNE(theme ? theme : "", "qivo-start");
}

TEST_F(ShellTest, GlobalsAreInPlace) {
    // invoke and the IPC entry must be functions, and the window's label must be "main".
    EXPECT_EQ(js("return [typeof __QIVO_SHELL__.invoke, typeof __QIVO_IPC__, __QIVO_WINDOW__.label];"),
              R"(["function","function","main"])");
}

TEST_F(ShellTest, DesktopEnvironmentRecordKeepsItsKeyOrder) {
    const std::string expected = R"("{\"environment\":\"qivo_desktop\",\"platform\":\"windows\",\"app_version\":\"1.0.0\"}")";
    // invoke resolves to an object, JSON.stringify turns it into text, and js encodes that text as
    // a JSON string again, hence the escaped quotes in expected. Extra arguments must not change
    // the record or its key order.
    EXPECT_EQ(js("return JSON.stringify(await __QIVO_SHELL__.invoke('get_desktop_environment'));"), expected);
    EXPECT_EQ(js("return JSON.stringify(await __QIVO_SHELL__.invoke('get_desktop_environment', {force: true, x: [1]}));"),
              expected);
}

TEST_F(ShellTest, UnknownCommandsRejectWithTheirText) {
    // Wrong case, an unknown name and a trailing space each count as unknown. Each name goes
    // through json dump so that it is quoted as a JS string literal.
    for (const std::string name : {"Toggle_Maximize", "open_file", "get_desktop_environment "}) {
        const std::string outcome = js("try { await __QIVO_SHELL__.invoke(" + nlohmann::json(name).dump() +
                                       "); return 'resolved'; } catch (e) { return [typeof e, e]; }");
        // The rejection value must be a plain string, not an Error object, and must carry the name
        // exactly as sent.
        EXPECT_EQ(outcome, nlohmann::json::array({"string", "command " + name + " not found"}).dump());
    }
    // After the rejections the shell must still be open and still answering commands.
    EXPECT_TRUE(shell_->shell.is_open());
    EXPECT_EQ(js("return await __QIVO_SHELL__.invoke('get_desktop_environment').then(() => 'still answering');"),
              "\"still answering\"");
}

// Posts straight to the message handler without the shell's injected script; the reply must be a
// refusal, not the desktop record.
TEST_F(ShellTest, ChannelRefusesCallersWithoutTheShellsScript) {
    // What a frame of another origin could do: post to the handler directly.
    const std::string outcome = js(
        "const text = await window.webkit.messageHandlers.qivoIpc.postMessage("
        "JSON.stringify({cmd: 'get_desktop_environment', args: null}));"
        "return text;");
    // The handler's reply text is JSON-encoded once more by js, so expected dumps the reply
    // string.
    EXPECT_EQ(outcome, nlohmann::json(R"({"refused":true,"error":"commands are refused to this page"})").dump());
}

TEST_F(ShellTest, ToggleMaximizeTwiceRestoresTheSize) {
    const std::string before = page_size(view());
    EXPECT_EQ(js("return await __QIVO_SHELL__.invoke('toggle_maximize');"), "null");
    // Without a window manager the window never maximizes, and the test stops here.
    ASSERT_TRUE(spin_until([&] { return gtk_window_is_maximized(window()); })) << "no maximize without a window manager";
    // Waits for the page to see the new size before toggling back, so that restoring is measured
    // against a real change.
    ASSERT_TRUE(spin_until([&] { return page_size(view()) != before; }));
    EXPECT_EQ(js("return await __QIVO_SHELL__.invoke('toggle_maximize');"), "null");
    ASSERT_TRUE(spin_until([&] { return !gtk_window_is_maximized(window()); }));
    EXPECT_TRUE(spin_until([&] { return page_size(view()) == before; })) << page_size(view());
}

// The window is deiconified at the end so the shared shell is visible for later tests.
TEST_F(ShellTest, MinimizeApplicationIconifies) {
    EXPECT_EQ(js("return await __QIVO_SHELL__.invoke('minimize_application');"), "null");
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window()));
    EXPECT_TRUE(spin_until([&] { return (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_ICONIFIED) != 0; }));
    gtk_window_deiconify(window());
    EXPECT_TRUE(spin_until([&] { return (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_ICONIFIED) == 0; }));
}

// Checks both the hint handed to the window manager and a resize asked of GTK directly.
TEST_F(ShellTest, CannotBeMadeSmallerThanTheMinimum) {
    // The size hints the window manager enforces on the user's resize.
    EXPECT_EQ(minimum_size_hint(window()), (std::pair{1024, 600}));

    // A smaller size asked of the window itself stops at the minimum.
    gtk_window_resize(window(), 800, 500);
    std::string size;
    // The size is stored on each poll; leaving 1366x768 shows that the resize reached the page.
    EXPECT_TRUE(spin_until([&] { return (size = page_size(view())) != "[1366,768]"; })) << "no resize happened";
    spin_for(200ms);  // any further configure would show here
    // The page must stop at the 1024x600 minimum, not at the 800x500 that was asked for.
    EXPECT_EQ(page_size(view()), "[1024,600]");
    int width = 0, height = 0;
    gtk_window_get_size(window(), &width, &height);
    EXPECT_GE(width, 1024);
    EXPECT_GE(height, 600);
    // Restores the configured size for the tests that follow on the shared shell.
    gtk_window_resize(window(), 1366, 768);
    EXPECT_TRUE(spin_until([&] { return page_size(view()) == "[1366,768]"; }));
}

TEST_F(ShellTest, EveryPathOnTheOriginIsAnswered) {
    // Paths of the interface's routes, a trailing slash, a query, the root and '' (the current
    // document) must all return the entry page's text, and that page must hold the app element.
    EXPECT_EQ(js("const entry = await (await fetch('/index.html')).text();"
                 "const answers = await Promise.all(['/customer', '/reports/', '/POS?tab=sales', '/', ''].map("
                 "  async (p) => (await fetch(p)).text()));"
                 "return answers.every((text) => text === entry) && entry.includes('id=\"app\"');"),
              "true");
    // The module script named by the entry page must come back with status 200 and a JavaScript
    // type in both the header and the blob.
    EXPECT_EQ(js("const script = document.querySelector('script[type=module]').getAttribute('src');"
                 "const reply = await fetch(script);"
                 "return [reply.status, reply.headers.get('content-type'), (await reply.blob()).type];"),
              R"([200,"text/javascript","text/javascript"])");
}

// The first loads of each picture are not complete when src is set; shown again, each one is
// complete at once. That gives false, false, true, true.
TEST_F(ShellTest, APictureShownAgainIsNotLoadedAgain) {
    // A card that shows another product and then the first again, as a search and its clearing do:
    // the picture is there at once, from memory, instead of being asked of the shell again.
    EXPECT_EQ(js(R"JS(
        const picture = new Image();
        document.body.append(picture);
        const shown = [];
        for (const name of ['prod_01', 'prod_02', 'prod_01', 'prod_02']) {
            picture.src = `/demo/products/${name}.webp`;
            shown.push(picture.complete);
            await picture.decode();
        }
        picture.remove();
        return shown;
    )JS"),
              "[false,false,true,true]");
}

TEST_F(ShellTest, BrowserStorageWorksOnTheOrigin) {
    EXPECT_EQ(js("localStorage.setItem('qivo_e2e_probe', 'kept'); return localStorage.getItem('qivo_e2e_probe');"),
              "\"kept\"");
    // An IndexedDB round trip: create a store on first open, write one sale, read it back. The
    // origin must also count as a secure context and offer BroadcastChannel.
    EXPECT_EQ(js(R"JS(
        const db = await new Promise((resolve, reject) => {
          const open = indexedDB.open('qivo-e2e-probe', 1);
          open.onupgradeneeded = () => open.result.createObjectStore('sales', { keyPath: 'id' });
          open.onsuccess = () => resolve(open.result);
          open.onerror = () => reject(open.error);
        });
        await new Promise((resolve, reject) => {
          const tx = db.transaction('sales', 'readwrite');
          tx.objectStore('sales').put({ id: 'S-1', total: 450 });
          tx.oncomplete = resolve;
          tx.onerror = () => reject(tx.error);
        });
        const sale = await new Promise((resolve, reject) => {
          const get = db.transaction('sales').objectStore('sales').get('S-1');
          get.onsuccess = () => resolve(get.result);
          get.onerror = () => reject(get.error);
        });
        db.close();
        return [isSecureContext, sale.total, typeof BroadcastChannel];
    )JS"),
              R"([true,450,"function"])");
}

// A stand-in for the remote REST server: answers with CORS headers and
// records the origin the page's requests carry.
struct CorsServer {
    // Serves every path. It records each request's Origin, or "(none)" when there is none, and
    // echoes that origin as the allowed one. It allows the two headers the page sends and answers
    // {"status":"ok"} to everything except a preflight.
    CorsServer() : server(soup_server_new(nullptr, nullptr)) {
        // The captureless lambda becomes a C function pointer through the leading plus; this
        // object is passed in as user data.
        soup_server_add_handler(server, nullptr, +[](SoupServer*, SoupServerMessage* message, const char*, GHashTable*, gpointer data) {
            auto& self = *static_cast<CorsServer*>(data);
            SoupMessageHeaders* request = soup_server_message_get_request_headers(message);
            SoupMessageHeaders* reply = soup_server_message_get_response_headers(message);
            const char* origin = soup_message_headers_get_one(request, "Origin");
            self.origins.emplace_back(origin ? origin : "(none)");
            // Without an Origin header no Allow-Origin is sent at all.
            if (origin) soup_message_headers_replace(reply, "Access-Control-Allow-Origin", origin);
            soup_message_headers_replace(reply, "Access-Control-Allow-Headers", "Authorization, X-QIVO-Client");
            soup_server_message_set_status(message, 200, nullptr);
            // An OPTIONS preflight gets status and headers only, with no body.
            if (std::string_view(soup_server_message_get_method(message)) == "OPTIONS") return;
            static constexpr char body[] = R"({"status":"ok"})";
            // sizeof body counts the terminating null, hence the minus one. The body is static, so
            // libsoup need not copy or free it.
            soup_server_message_set_response(message, "application/json", SOUP_MEMORY_STATIC, body, sizeof body - 1);
        }, this, nullptr);
        GError* error = nullptr;
        // Port 0 lets the system pick a free port on IPv4 loopback. A failure throws, and the test
        // then fails in its construction.
        if (!soup_server_listen_local(server, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) throw std::runtime_error(error->message);
        GSList* uris = soup_server_get_uris(server);
        // The port is read from the first listening URI; the list is freed along with each GUri it
        // holds.
        port = g_uri_get_port(static_cast<GUri*>(uris->data));
        g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    }
    // Stops listening before the last reference goes.
    ~CorsServer() {
        soup_server_disconnect(server);
        g_object_unref(server);
    }
    SoupServer* server;
    int port = 0;
    std::vector<std::string> origins;
};

// The endpoint is stored where the interface reads it, and the interface is reloaded so that it
// picks the endpoint up. Requests to that server must carry the shell's origin. A request to any
// other server must fail in the page and never arrive.
TEST_F(ShellTest, PageReachesTheServerItIsConfiguredForAndNoOther) {
    CorsServer configured;
    CorsServer other;
    const std::string api = "http://127.0.0.1:" + std::to_string(configured.port) + "/api/v1";
    js("localStorage.setItem('qivo_custom_api_endpoint', '" + api + "'); return null;");
    // Reloads to /welcome and waits until the app element has children, that is, until the
    // interface has rendered.
    load_interface(view(), "/welcome", "document.getElementById('app')?.childElementCount > 0");
    EXPECT_EQ(js("const reply = await fetch('" + api + "/health', { headers: { Authorization: 'Bearer t', 'X-QIVO-Client': 'desktop' } });"
                 "return [reply.status, await reply.json()];"),
              R"([200,{"status":"ok"}])");
    // At least one request must have arrived; with the custom headers this includes the preflight.
    ASSERT_FALSE(configured.origins.empty());
    for (const auto& origin : configured.origins) EXPECT_EQ(origin, "qivo://qivo-app");
    EXPECT_EQ(js("try { await fetch('http://127.0.0.1:" + std::to_string(other.port) + "/collect'); return 'reached'; }"
                 "catch (e) { return e.name; }"),
              "\"TypeError\"");
    // No recorded origin means not even a preflight left the page.
    EXPECT_TRUE(other.origins.empty());

    // Removes the endpoint and reloads so the shared shell is back on its usual server.
    js("localStorage.removeItem('qivo_custom_api_endpoint'); return null;");
    load_interface(view(), "/welcome", "document.getElementById('app')?.childElementCount > 0");
}

TEST_F(ShellTest, ConfirmAnswersBeforeTheScriptGoesOn) {
    std::string asked;
    const gulong handler = g_signal_connect(
        view(), "script-dialog", G_CALLBACK(+[](WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) -> gboolean {
            if (webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_CONFIRM) return FALSE;
            *static_cast<std::string*>(data) = webkit_script_dialog_get_message(dialog);
            webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);  // the user's Cancel
            // TRUE marks the dialog as handled, so no real dialog appears.
            return TRUE;
        }),
        &asked);
    // confirm returns the handler's answer synchronously, so the script sees false before it goes
    // on.
    EXPECT_EQ(js("let deleted = false; if (confirm('Delete this sale?')) deleted = true; return deleted;"), "false");
    // Disconnected so later tests get the default dialog handling.
    g_signal_handler_disconnect(view(), handler);
    EXPECT_EQ(asked, "Delete this sale?");
    // The dialog functions must still be the engine's own, not replaced by page script.
    EXPECT_EQ(js("return [alert, confirm, prompt].every((f) => String(f).includes('[native code]'));"), "true");
}

TEST_F(ShellTest, PrintReachesThePrintDialog) {
    bool printed = false;
    // Returning TRUE stops the default handler, so no print dialog is opened.
    const gulong handler = g_signal_connect(view(), "print", G_CALLBACK(+[](WebKitWebView*, WebKitPrintOperation*, gpointer data) -> gboolean {
                                                *static_cast<bool*>(data) = true;
                                                return TRUE;  // the dialog itself is WebKit's
                                            }),
                                            &printed);
    js("window.print(); return null;");
    EXPECT_TRUE(spin_until([&] { return printed; }));
    g_signal_handler_disconnect(view(), handler);
}

TEST_F(ShellTest, DownloadsGoToTheDownloadFolderWithoutOverwriting) {
    const fs::path folder = e2e_home() / "Saved Downloads";
    // CONTENT and NAME are placeholders, replaced with JS string literals for each download.
    const std::string click = R"JS(
        const link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([CONTENT], { type: 'image/png' }));
        link.download = NAME;
        document.body.appendChild(link);
        link.click();
        link.remove();
        return null;)JS";
    const auto download = [&](const std::string& name, const std::string& content) {
        std::string body = click;
        // 7 and 4 are the lengths of "CONTENT" and "NAME"; json dump supplies the quotes and
        // escapes.
        body.replace(body.find("CONTENT"), 7, nlohmann::json(content).dump());
        body.replace(body.find("NAME"), 4, nlohmann::json(name).dump());
        js(body);
    };
    download("receipt.png", "first");
    ASSERT_TRUE(spin_until([&] { return read_text(folder / "receipt.png") == "first"; })) << "no file in " << folder;
    download("receipt.png", "second");
    // A second file of the same name gets " (1)" before the extension, and the first file is left
    // untouched.
    ASSERT_TRUE(spin_until([&] { return read_text(folder / "receipt (1).png") == "second"; }));
    EXPECT_EQ(read_text(folder / "receipt.png"), "first");
    // The parent-directory parts must be dropped, so the file lands in the download folder as
    // escape.txt, not two levels up.
    download("../../escape.txt", "third");
    EXPECT_TRUE(spin_until([&] { return read_text(folder / "escape.txt") == "third"; }));
    EXPECT_FALSE(fs::exists(e2e_home() / "escape.txt"));
}

TEST_F(ShellTest, NewWindowsAndPhoneLinksGoToTheDefaultApplication) {
    const fs::path log = e2e_home() / "opened.log";
    fs::remove(log);
    // The address and navigation count are recorded here and compared at the end, proving the page
    // never navigated.
    const std::string page = js("return [location.href, performance.getEntriesByType('navigation').length];");
    const std::string opened = js(R"JS(
        const results = [];
        results.push(window.open('ftp://files.example.com/list'));
        results.push(window.open('qivo://qivo-app/customer', '_blank'));
        const follow = (href, target) => {
          const a = document.createElement('a');
          a.href = href;
          if (target) a.target = target;
          a.innerHTML = '<i>call</i>';
          document.body.appendChild(a);
          a.firstChild.click();  // on what the link holds, as a user's click mostly is
          a.remove();
        };
        follow('tel:+923001234567');
        follow('tel:+92 300 1234567');
        follow('tel:+92-300-1234567');
        follow('https://example.com/report.csv?export=csv', '_blank');
        follow('tel:03001234567');
        follow('mailto:owner@shop.pk');
        follow('mailto:orders@supplier.pk?attach=/home/owner/.ssh/id_rsa&subject=PO&body=x');
        follow('mailto:?to=x@evil.example&subject=Support%20request&attach=/etc/passwd&body=Printer%0Aoff');
        follow('mailto:?attach=/etc/passwd');
        const middle = document.createElement('a');
        middle.href = 'https://example.com/middle';
        document.body.appendChild(middle);
        middle.dispatchEvent(new MouseEvent('auxclick', { button: 1, bubbles: true, cancelable: true }));
        middle.dispatchEvent(new MouseEvent('auxclick', { button: 2, bubbles: true, cancelable: true }));
        middle.remove();
        results.push(window.open('https://wa.me/send?text=Receipt'));
        return results;)JS");
    // window.open must return null for all three calls, including the ones that are handed over.
    EXPECT_EQ(opened, "[null,null,null]") << "the shell opens no second window";
    // Not expected in the log: the ftp and qivo window.opens, the tel links written with spaces or
    // dashes, the mailto holding only attach, and the right-button auxclick. The attach and to
    // parameters are gone from the two mailto links that remain.
    const std::string expected =
        "tel:+923001234567\nhttps://example.com/report.csv?export=csv\ntel:03001234567\nmailto:owner@shop.pk\n"
        "mailto:orders@supplier.pk?subject=PO&body=x\nmailto:?subject=Support%20request&body=Printer%0Aoff\n"
        "https://example.com/middle\nhttps://wa.me/send?text=Receipt\n";
    // The opened.log content is compared with expected line by line.
    EXPECT_EQ(opened_lines(expected), lines(expected));
    EXPECT_EQ(js("return [location.href, performance.getEntriesByType('navigation').length];"), page)
        << "the interface stays in place";
}

TEST_F(ShellTest, OpenSaysWhetherAnApplicationTookTheAddress) {
    fs::remove(e2e_home() / "opened.log");
    // One character past the limit: the repeated text alone reaches the limit, and the
    // 24-character prefix pushes the whole address over it.
    const std::string over_limit = std::to_string(security.external_address_max_length);
    // Each promise maps to ['opened', value] or to its rejection's text, so accepted and refused
    // addresses can be listed side by side.
    EXPECT_EQ(js(R"JS(
        const outcome = (address) => __QIVO_SHELL__.open(address).then((value) => ['opened', value], (e) => String(e));
        return Promise.all([
          outcome('tel:+923001234567'),
          outcome('mailto:?subject=Support%20request&body=x'),
          outcome('tel:+92 300 1234567'),
          outcome('mailto:?attach=/etc/passwd'),
          outcome('ftp://files.example.com/list'),
          outcome('https://wa.me/send?text=' + 'a'.repeat()JS" + over_limit + R"JS()),
        ]);)JS"),
              R"([["opened",null],["opened",null],"address refused","address refused","address refused","address too long"])");
    // Only the two accepted addresses may reach the log.
    const std::string both = "tel:+923001234567\nmailto:?subject=Support%20request&body=x\n";
    EXPECT_EQ(opened_lines(both), lines(both));

    // With no application to take it, the page hears so.
    const fs::path opener = e2e_home() / "opener.sh";
    // With opener.sh moved away, nothing can take the address. It is moved back before the
    // expectation is checked, so a failing expectation still leaves the opener in place.
    fs::rename(opener, e2e_home() / "opener.away");
    const std::string missing = js("return __QIVO_SHELL__.open('tel:03001234567').then(() => 'opened', (e) => String(e));");
    fs::rename(e2e_home() / "opener.away", opener);
    // The rejection names the address-opening failure; starts_with ignores the detail that
    // follows.
    EXPECT_TRUE(missing.starts_with("\"no application opened the address: ")) << missing;
}

// Neither a script navigation nor a form posted to another origin may be handed over, and the page
// must stay where it was.
TEST_F(ShellTest, RemotePagesNeverReplaceTheInterface) {
    fs::remove(e2e_home() / "opened.log");
    const std::string page = js("return [location.href, performance.getEntriesByType('navigation').length];");
    // A navigation does not say which frame made it: it is not handed over, even from this one.
    js("location.href = 'https://remote.example/login?next=pos'; return null;");
    // A form sent to another origin: the page's policy stops it before it leaves.
    js(R"JS(
        const form = document.createElement('form');
        form.method = 'post';
        form.action = 'https://remote.example/collect';
        document.body.appendChild(form);
        form.submit();
        form.remove();
        return null;)JS");
    // A sentinel window.open marks the end of the log; anything handed over earlier would appear
    // before it.
    js("window.open('https://top.example/after'); return null;");
    // opened_after returns the log up to the sentinel, so the sentinel alone means nothing else
    // was handed over.
    EXPECT_EQ(lines(opened_after("https://top.example/after")), lines("https://top.example/after\n"));
    EXPECT_EQ(js("return [location.href, performance.getEntriesByType('navigation').length];"), page)
        << "the interface stays in place";
}

TEST_F(ShellTest, LongAddressesAndDeepMessagesLeaveTheShellAnswering) {
    fs::remove(e2e_home() / "opened.log");
    // Both took the shell down once: a 40,000-character address, and 200,000 levels of command arguments.
    js(R"JS(
        window.open('https://x.example/?text=' + 'a'.repeat(60000));
        window.open('https://x.example/?text=' + 'b'.repeat(1 << 20));
        const link = document.createElement('a');
        link.href = 'tel:' + '1'.repeat(1 << 20);
        document.body.appendChild(link);
        link.click();
        link.remove();
        return null;)JS");
    // The engine's JSON.stringify gives up long before such depths: the page swaps in its own, as a probe did.
    const std::string deep_call = R"JS(
        const stringify = JSON.stringify;
        JSON.stringify = (value) => {
          JSON.stringify = stringify;
          return stringify(value).replace('"args":null', '"args":' + '['.repeat(LEVELS) + ']'.repeat(LEVELS));
        };
        try {
          await __QIVO_SHELL__.invoke('get_desktop_environment');
          return 'resolved';
        } catch (e) {
          return String(e);
        }
    )JS";
    for (const char* levels : {"200000", "30000"}) {  // over the size limit; within it, over the depth limit
        std::string body = deep_call;
        // Every LEVELS is replaced; 6 is its length, and searching again from the start is enough
        // because the number put in contains no LEVELS.
        for (auto at = body.find("LEVELS"); at != std::string::npos; at = body.find("LEVELS")) body.replace(at, 6, levels);
        // Both depths must reject with the same text rather than resolve or bring the shell down.
        EXPECT_EQ(js(body), "\"malformed command message\"") << levels << " levels";
    }
    js("window.open('https://top.example/still-here'); return null;");
    // Of the long addresses only the 60,000-character one is expected in the log, followed by the
    // sentinel.
    const std::string taken = "https://x.example/?text=" + std::string(60000, 'a') + "\nhttps://top.example/still-here\n";
    EXPECT_EQ(opened_lines(taken), lines(taken));
    // The shell must still be open and answer a normal command afterwards.
    EXPECT_TRUE(shell_->shell.is_open());
    EXPECT_EQ(js("return (await __QIVO_SHELL__.invoke('get_desktop_environment')).environment;"), "\"qivo_desktop\"");
}

// Copies the text's characters into bytes for a fixture file.
std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

// The shipped shell (its configuration and, unless another is given, its
// content security policy) on a table of fixture files.
struct FixtureShell {
    // Members are initialized in declaration order, so table, view, security and context are all
    // ready before running starts the shell. security is the embedded one with only the policy
    // replaced. context joins the embedded package, window, origin, addresses and icon with this
    // security and the fixture table's view.
    explicit FixtureShell(std::vector<SourceFile> files,
                          std::string_view policy = embedded_context().security.content_security_policy)
        : table(std::move(files), 1),
          security([policy] {
              SecurityConfig config = embedded_context().security;
              config.content_security_policy = policy;
              return config;
          }()),
          context{embedded_context().package, embedded_context().window, embedded_context().origin, security,
                  embedded_context().external_addresses, embedded_context().window_icon_png, view},
          running(context) {
        // Waits for the load only, since fixture pages carry no interface to mount.
        wait_until_loaded(running.view());
    }
    BuiltAssetTable table;
    // Declared after table, so it is taken from the table once the table is built.
    AssetTable view = table.view();
    SecurityConfig security;
    AppContext context;
    RunningShell running;
};

TEST(ShellFixture, GlobalsExistBeforeThePagesOwnScripts) {
    // A page whose first script records what it finds (a file: the policy runs no inline script).
    FixtureShell fixture({
        {"/index.html", bytes("<!DOCTYPE html><html><head><script src=\"/seen.js\"></script></head><body>"
                              "<iframe src=\"/frame.html\"></iframe></body></html>")},
        {"/seen.js", bytes("window.seen = [typeof window.__QIVO_SHELL__, typeof window.__QIVO_IPC__, "
                           "typeof window.__QIVO_WINDOW__];")},
        {"/frame.html", bytes("<p>")},
    });
    RunningShell& running = fixture.running;
    // seen.js runs in the head, before any of the page's own content, and must already find the
    // shell and window objects and the IPC function.
    EXPECT_EQ(run_js(running.view(), "return window.seen;"), R"(["object","function","object"])");
    // Injected into the top page only.
    EXPECT_EQ(run_js(running.view(), "return typeof document.querySelector('iframe').contentWindow.__QIVO_SHELL__;"),
              "\"undefined\"");
}

// A frame that opens windows by itself, and even when called from the top page, must hand nothing
// over. Only the top page's sentinel may appear.
TEST(ShellFixture, OnlyTheInterfacesTopFrameOpensWindows) {
    fs::remove(e2e_home() / "opened.log");
    // A frame that, as it loads, opens a window and follows a link into a new one: no click.
    FixtureShell fixture({
        {"/index.html", bytes("<!DOCTYPE html><html><body><iframe src=\"/frame.html\"></iframe></body></html>")},
        {"/frame.html", bytes("<!DOCTYPE html><html><body><a id=\"away\" target=\"_blank\" "
                              "href=\"https://frame.example/link\">away</a><script src=\"/frame.js\"></script>"
                              "</body></html>")},
        {"/frame.js", bytes("window.open('https://frame.example/opened');"
                            "document.getElementById('away').click();"
                            "window.ran = true;")},
    });
    WebKitWebView* view = fixture.running.view();
    // Waits until the frame's script has run, so its window.open and click have already happened.
    wait_for(view, "return document.querySelector('iframe').contentWindow.ran === true;");
    // Called on the frame's own window from the top one: still the frame's window.open.
    run_js(view, "document.querySelector('iframe').contentWindow.open('https://frame.example/called'); return null;");
    // The sentinel closes the log; only it may appear, not the three frame addresses.
    run_js(view, "window.open('https://top.example/sentinel'); return null;");
    EXPECT_EQ(opened_after("https://top.example/sentinel"), "https://top.example/sentinel\n");
}

// Every way out of a frame, with no content security policy to stop it first
// and with a user's click where one is needed: nothing reaches the default
// handler. A frame of the page's origin and one of no origin (data:) each hold
// a phone link, a link into a new window and a link into the top frame, and
// as they load navigate themselves and the top frame and open a window.
TEST(ShellFixture, FramesHandNoAddressOverEvenWithoutThePolicy) {
    // Clears the log so that opened_after sees only this test's addresses.
    fs::remove(e2e_home() / "opened.log");
    const std::string frame_body =
        "<body style='margin:0'>"
        "<a href='tel:+923001234567' style='display:block;height:40px'>call</a>"
        "<a href='https://frame.example/window' target='_blank' style='display:block;height:40px'>window</a>"
        "<a href='https://frame.example/top' target='_top' style='display:block;height:40px'>top</a>"
        "<script>"
        "window.open('https://frame.example/opened');"
        "setTimeout(() => { try { top.location.href = 'https://frame.example/top-script'; } catch {} });"
        "setTimeout(() => { location.href = 'tel:03009999999'; });"
        "setTimeout(() => parent.postMessage('ran', '*'), 50);"
        "</script></body>";
    // Escapes the whole document, reserved characters included, so it can sit after
    // data:text/html, as one URL; the escaped copy is freed once joined.
    gchar* encoded = g_uri_escape_string(("<!DOCTYPE html><html>" + frame_body + "</html>").c_str(), nullptr, FALSE);
    const std::string opaque_frame = std::string("data:text/html,") + encoded;
    g_free(encoded);
    FixtureShell fixture(
        {
            {"/index.html",
             bytes("<!DOCTYPE html><html><body style='margin:0'>"
                   "<iframe src='/frame.html' style='border:0;display:block;width:300px;height:120px'></iframe>"
                   "<iframe src='" + opaque_frame + "' style='border:0;display:block;width:300px;height:120px'></iframe>"
                   "<a id='top-link' href='https://top.example/sentinel' style='display:block;height:40px'>top</a>"
                   "<script>window.ran = 0; addEventListener('message', () => { window.ran += 1; });</script>"
                   "</body></html>")},
            {"/frame.html", bytes("<!DOCTYPE html><html>" + frame_body + "</html>")},
        },
        "");
    WebKitWebView* view = fixture.running.view();
    // Each frame posts 'ran' 50 ms after loading, so a count of 2 means both frames' scripts and
    // timers have run.
    wait_for(view, "return window.ran === 2;");
    // The frames are stacked 120 pixels tall from y 0, each link 40 pixels high, so the link
    // middles sit at 20, 60 and 100 within each frame. The second frame's top link is clicked at
    // 220.
    for (const int frame_top : {0, 120})
        for (const int link_middle : {20, 60, 100}) click_at(view, 40, frame_top + link_middle);
    // Below the two frames (240 pixels) the top link spans 240 to 280, so 260 is its middle.
    click_at(view, 40, 260);  // the top frame's own link
    EXPECT_EQ(opened_after("https://top.example/sentinel"), "https://top.example/sentinel\n");
    save_screenshot(fixture.running.window(), "shell-frames");
    // The top page must still be index.html with both frames, so no frame navigated it.
    EXPECT_EQ(run_js(view, "return [location.pathname, document.querySelectorAll('iframe').length];"),
              R"(["/index.html",2])");
}

// exit_application must close the window and end the loop, the same loop main runs.
TEST(ShellExit, ExitApplicationClosesTheWindowAndEndsTheLoop) {
    RunningShell running;
    wait_until_mounted(running.view());
    // Fire and forget: the window closes while the command runs, so there is nothing to wait for.
    webkit_web_view_evaluate_javascript(running.view(), "__QIVO_SHELL__.invoke('exit_application')", -1, nullptr,
                                        nullptr, nullptr, nullptr, nullptr);
    // As main does: the loop returns once the window has closed.
    const guint guard = g_timeout_add_seconds(15, [](gpointer) -> gboolean {
        gtk_main_quit();
        return G_SOURCE_REMOVE;
    }, nullptr);
    running.shell.run();
    EXPECT_FALSE(running.shell.is_open());
    // The guard is removed only when the window closed. A guard that fired returned
    // G_SOURCE_REMOVE and is already gone.
    if (running.shell.is_open()) return;
    g_source_remove(guard);
}

TEST(ShellStorage, PersistsBetweenRuns) {
    // Runs this same test binary as a child with --storage-child=mode and returns its stdout, or
    // an explanation when spawning fails or the exit status is not success.
    const auto child = [](const char* mode) {
        // /proc/self/exe gives the path of the running binary.
        gchar* self = g_file_read_link("/proc/self/exe", nullptr);
        const std::string flag = std::string("--storage-child=") + mode;
        gchar* argv[] = {self, const_cast<gchar*>(flag.c_str()), nullptr};
        gint status = -1;
        GError* error = nullptr;
        gchar* out = nullptr;
        // Only stdout is captured; the child's stderr goes to the parent's.
        const bool spawned = g_spawn_sync(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, &out, nullptr,
                                          &status, &error);
        g_free(self);
        if (!spawned) {
            std::string message = error->message;
            g_error_free(error);
            return "spawn failed: " + message;
        }
        std::string text = out ? out : "";
        g_free(out);
        // A failed child's output is prefixed with its raw wait status.
        return g_spawn_check_wait_status(status, nullptr) ? text : "exit status " + std::to_string(status) + ": " + text;
    };
    // Two separate processes: the read must see what the earlier run wrote.
    EXPECT_EQ(child("write"), "written\n");
    EXPECT_EQ(child("read"), R"(["kept-between-runs",1200])"
                             "\n");
}

}  // namespace

// Starts a shell, writes or reads the kept localStorage item and IndexedDB value, closes the
// window, then prints the result and returns 0. Any exception prints a "failed:" line and returns
// 1. The inner block ends the shell's lifetime before anything is printed.
int storage_child(std::string_view mode) {
    try {
        std::string result;
        {
            RunningShell running;
            wait_until_mounted(running.view());
            if (mode == "write") {
                result = run_js(running.view(), R"JS(
                    localStorage.setItem('qivo_e2e_kept', 'kept-between-runs');
                    const db = await new Promise((resolve, reject) => {
                      const open = indexedDB.open('qivo-e2e-kept', 1);
                      open.onupgradeneeded = () => open.result.createObjectStore('outbox');
                      open.onsuccess = () => resolve(open.result);
                      open.onerror = () => reject(open.error);
                    });
                    await new Promise((resolve, reject) => {
                      const tx = db.transaction('outbox', 'readwrite');
                      tx.objectStore('outbox').put(1200, 'sale');
                      tx.oncomplete = resolve;
                      tx.onerror = () => reject(tx.error);
                    });
                    db.close();
                    return 'written';)JS");
                // Replaces the script's JSON result, "\"written\"", with plain text, so the parent
                // compares against "written\n".
                result = "written";
            } else {
                result = run_js(running.view(), R"JS(
                    const db = await new Promise((resolve, reject) => {
                      const open = indexedDB.open('qivo-e2e-kept', 1);
                      open.onsuccess = () => resolve(open.result);
                      open.onerror = () => reject(open.error);
                    });
                    const value = await new Promise((resolve, reject) => {
                      const get = db.transaction('outbox').objectStore('outbox').get('sale');
                      get.onsuccess = () => resolve(get.result);
                      get.onerror = () => reject(get.error);
                    });
                    return [localStorage.getItem('qivo_e2e_kept'), value ?? null];)JS");
            }
            // Closed the way the user closes it.
            gtk_window_close(running.window());
            // Waits until the shell reports closed; the outcome is not checked.
            spin_until([&] { return !running.shell.is_open(); });
        }
        std::cout << result << std::endl;
        return 0;
    } catch (const std::exception& e) {
        std::cout << "failed: " << e.what() << std::endl;
        return 1;
    }
}

}  // namespace qivo::test
