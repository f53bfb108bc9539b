#include "harness.hpp"

#include <memory>
#include <stdexcept>
#include <thread>

namespace qivo::test {

bool spin_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // A ticking source wakes the blocking iteration so the deadline is seen.
    const guint tick = g_timeout_add(10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
    bool ok = done();
    while (!ok && std::chrono::steady_clock::now() < deadline) {
        g_main_context_iteration(nullptr, TRUE);
        ok = done();
    }
    g_source_remove(tick);
    return ok;
}

void spin_for(std::chrono::milliseconds duration) {
    (void)spin_until([] { return false; }, duration);
}

namespace {

struct ScriptOutcome {
    bool done = false;
    std::string json;
    std::string error;
};

void on_script_done(GObject* source, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<std::shared_ptr<ScriptOutcome>> holder(static_cast<std::shared_ptr<ScriptOutcome>*>(data));
    ScriptOutcome& outcome = **holder;
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
    if (!value) {
        outcome.error = error ? error->message : "unknown script error";
        if (error) g_error_free(error);
    } else {
        gchar* json = jsc_value_is_undefined(value) ? nullptr : jsc_value_to_json(value, 0);
        outcome.json = json ? json : "undefined";
        g_free(json);
        g_object_unref(value);
    }
    outcome.done = true;
}

}  // namespace

std::string run_js(WebKitWebView* view, const std::string& body, std::chrono::milliseconds timeout) {
    auto outcome = std::make_shared<ScriptOutcome>();
    webkit_web_view_call_async_javascript_function(view, body.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                                                   on_script_done, new std::shared_ptr<ScriptOutcome>(outcome));
    if (!spin_until([&] { return outcome->done; }, timeout)) throw std::runtime_error("script timed out: " + body);
    if (!outcome->error.empty()) throw std::runtime_error("script failed: " + outcome->error + " in: " + body);
    return outcome->json;
}

void wait_until_mounted(WebKitWebView* view) {
    const bool mounted = spin_until([&] {
        try {
            return run_js(view, "const app = document.getElementById('app'); return !!app && app.childElementCount > 0;",
                          2s) == "true";
        } catch (const std::runtime_error&) {
            return false;  // the page is still being replaced
        }
    }, 15s);
    if (!mounted) throw std::runtime_error("the interface did not mount");
}

void wait_until_loaded(WebKitWebView* view) {
    if (!spin_until([&] { return !webkit_web_view_is_loading(view) && webkit_web_view_get_uri(view); }, 15s))
        throw std::runtime_error("the page did not load");
}

std::string page_size(WebKitWebView* view) { return run_js(view, "return [innerWidth, innerHeight];"); }

RunningShell::RunningShell(const AppContext& context) : shell(context, invoke_handler) {}

}  // namespace qivo::test
