// Leaving the application from the welcome screen's "Exit App" in the real
// shell: offline sales still waiting in the interface's local database are
// mentioned first, and the window closes only on the user's OK.

#include "harness.hpp"

#include <gtest/gtest.h>
#include <gio/gio.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace qivo::test {
namespace {

// Answers the page's confirm dialogs as the user would and records the questions.
class ConfirmAnswerer {
public:
    explicit ConfirmAnswerer(WebKitWebView* view) : view_(view) {
        handler_ = g_signal_connect(view, "script-dialog", G_CALLBACK(&ConfirmAnswerer::on_dialog), this);
        // The view goes with its window when the application exits.
        g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
    }
    ~ConfirmAnswerer() {
        if (!view_) return;
        g_signal_handler_disconnect(view_, handler_);
        g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
    }
    ConfirmAnswerer(const ConfirmAnswerer&) = delete;
    ConfirmAnswerer& operator=(const ConfirmAnswerer&) = delete;

    bool answer = false;
    std::optional<std::string> asked;
    int dialogs = 0;

private:
    static gboolean on_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
        auto& self = *static_cast<ConfirmAnswerer*>(data);
        ++self.dialogs;
        if (webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_CONFIRM) return FALSE;
        self.asked = webkit_script_dialog_get_message(dialog);
        webkit_script_dialog_confirm_set_confirmed(dialog, self.answer ? TRUE : FALSE);
        return TRUE;
    }

    WebKitWebView* view_;
    gulong handler_ = 0;
};

// Waits until `condition` (a script body returning a boolean) holds; the page may be reloading meanwhile.
constexpr const char* exit_button = "document.querySelector('button[title=\"Exit QIVO Application\"]')";

void press_exit(WebKitWebView* view) {
    wait_for(view, std::string("return !!") + exit_button + ";");
    run_js(view, std::string(exit_button) + ".click(); return null;");
}

// Runs the shell's loop as `main` does; true when the window closed and the loop ended by itself.
bool runs_until_closed(RunningShell& running) {
    const guint guard = g_timeout_add_seconds(15, [](gpointer) -> gboolean {
        gtk_main_quit();
        return G_SOURCE_REMOVE;
    }, nullptr);
    running.shell.run();
    if (running.shell.is_open()) return false;
    g_source_remove(guard);
    return true;
}

TEST(ExitBridge, PendingOfflineSalesAreMentionedAndCancelKeepsTheWindow) {
    RunningShell running;
    WebKitWebView* view = running.view();
    wait_until_mounted(view);

    // A signed-in owner of business 7 whose server is out of reach.
    run_js(view, "localStorage.clear();"
                 "localStorage.setItem('qivo_custom_api_endpoint', 'http://127.0.0.1:" +
                     std::to_string(closed_loopback_port()) + "/api/v1');"
                 "localStorage.setItem('qivo_token', 'tok_e2e_owner');"
                 "localStorage.setItem('qivo_business_id', '7');"
                 "localStorage.setItem('qivo_user', JSON.stringify({ id: 701, name: 'Hina Qureshi',"
                 "  role: 'Business Owner', business_id: 7, branch_id: 1 }));"
                 "return null;");
    // The main layout starts the sync coordinator, which opens the business's database in its own layout.
    load_interface(view, "/index.html",
                   "!!document.querySelector('.topbar') && "
                   "(await indexedDB.databases()).some((d) => d.name === 'QIVO_Store_Biz_7')");

    // Three sales completed offline, queued in that database's outbox as the counter queues them.
    EXPECT_EQ(run_js(view, R"JS(
        const db = await new Promise((resolve, reject) => {
          const open = indexedDB.open('QIVO_Store_Biz_7');
          open.onupgradeneeded = () => open.transaction.abort();
          open.onsuccess = () => resolve(open.result);
          open.onerror = () => reject(open.error);
        });
        if (!db.objectStoreNames.contains('outbox')) throw new Error('the interface has not laid out its database');
        const now = Date.now();
        await new Promise((resolve, reject) => {
          const tx = db.transaction('outbox', 'readwrite');
          for (let n = 1; n <= 3; n++) {
            const at = new Date(now - n * 60000).toISOString();
            const key = `00000000-0000-4000-8000-00000000000${n}`;
            tx.objectStore('outbox').put({
              idempotency_key: key, type: 'sale',
              payload: { idempotency_key: key, invoice_number: `INV-OFFLINE-10000${n}`, branch_id: 1, total: 250,
                         paid_amount: 250, payment_method: 'Cash',
                         items: [{ product_id: 1, quantity: '1.000', unit_price: 250, discount: 0, total: 250 }] },
              business_id: 7, branch_id: 1, user_id: 701, occurred_at: at, device_id: 'e2e-device',
              status: 'PENDING', retry_count: 0, last_error: null, created_at: at, synced_at: null,
            });
          }
          tx.oncomplete = resolve;
          tx.onerror = () => reject(tx.error);
        });
        const count = await new Promise((resolve) => {
          const req = db.transaction('outbox').objectStore('outbox').index('status').count('PENDING');
          req.onsuccess = () => resolve(req.result);
        });
        db.close();
        return count;)JS"),
              "3");

    load_interface(view, "/welcome", "!!document.querySelector('[data-testid=saved-session]')");
    ConfirmAnswerer user(view);

    user.answer = false;  // Cancel
    press_exit(view);
    ASSERT_TRUE(spin_until([&] { return user.asked.has_value(); })) << "no question was asked";
    EXPECT_EQ(*user.asked,
              "Notice: You have 3 offline transaction(s) pending sync.\n"
              "Your transactions are safely saved in local storage and will sync automatically when reconnected.\n\n"
              "Do you want to exit now?");
    spin_for(500ms);
    EXPECT_TRUE(running.shell.is_open());
    EXPECT_EQ(run_js(view, "return location.pathname;"), "\"/welcome\"");

    // Leave no session behind for later runs; the business (and so the count) stays.
    run_js(view, "localStorage.removeItem('qivo_token'); localStorage.removeItem('qivo_user'); return null;");
    user.asked.reset();
    user.answer = true;  // OK
    press_exit(view);
    EXPECT_TRUE(runs_until_closed(running)) << "the window stayed open";
    ASSERT_TRUE(user.asked.has_value());
    EXPECT_NE(user.asked->find("You have 3 offline"), std::string::npos);
}

TEST(ExitBridge, NothingPendingClosesWithoutAQuestion) {
    RunningShell running;
    WebKitWebView* view = running.view();
    wait_until_mounted(view);
    run_js(view, "const endpoint = localStorage.getItem('qivo_custom_api_endpoint'); localStorage.clear();"
                 "localStorage.setItem('qivo_custom_api_endpoint', endpoint ?? 'http://127.0.0.1:" +
                     std::to_string(closed_loopback_port()) + "/api/v1'); return null;");
    load_interface(view, "/welcome", "!!document.querySelector('[data-testid=system-status]')");

    ConfirmAnswerer user(view);
    press_exit(view);
    EXPECT_TRUE(runs_until_closed(running)) << "the window stayed open";
    EXPECT_EQ(user.dialogs, 0);
}

}  // namespace
}  // namespace qivo::test
