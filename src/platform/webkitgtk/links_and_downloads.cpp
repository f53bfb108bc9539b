/*
 * Connects the web view's navigation, new-window and download signals to the shell's rules, and
 * hands allowed addresses to the system. open_externally applies the address policy and launches
 * the default application asynchronously for an allowed address. The completion callback travels
 * as a heap copy that the finish callback owns. on_decide_policy lets through only navigations
 * that shown_in_web_view accepts. on_decide_destination picks a numbered, non-overwriting name
 * inside download_folder. route_links and route_downloads attach these handlers to a view and a
 * web context.
 */
#include "platform/webkitgtk/links_and_downloads.hpp"

#include "core/download_name.hpp"

#include <glib/gstdio.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>

namespace qivo::webkitgtk {

void open_externally(const AppContext& context, std::string_view address, HandoverDone done) {
    const ExternalAddressPolicy& policy = context.external_addresses;
    const auto handed = policy.handed_over(address);
    if (!handed) {
        // A refusal calls `done` before this function returns; the length test only chooses the
        // message.
        done(address.size() > policy.max_length() ? "address too long" : "address refused");
        return;
    }
    g_app_info_launch_default_for_uri_async(
        handed->c_str(), nullptr, nullptr,
        [](GObject*, GAsyncResult* result, gpointer data) {
            // Taking ownership here frees the heap copy made below once the launch finishes, on
            // either branch.
            const std::unique_ptr<HandoverDone> done(static_cast<HandoverDone*>(data));
            GError* error = nullptr;
            // When the call fails, GLib sets `error`, so its message is read and the error freed
            // before reporting.
            if (g_app_info_launch_default_for_uri_finish(result, &error)) {
                (*done)(std::nullopt);
                return;
            }
            const std::string failure = std::string("no application opened the address: ") + error->message;
            g_error_free(error);
            std::fprintf(stderr, "QIVO POS: %s\n", failure.c_str());
            (*done)(failure);
        },
        new HandoverDone(std::move(done)));
}

namespace {

// Only what the page shows in place is loaded. Nothing else a navigation or a
// new window asks for leaves the shell from here: the engine does not say
// which frame asked, and only the interface's own top frame hands addresses
// over, through its page script.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) {
    // Returning FALSE leaves response decisions to the engine's default handling; only navigation
    // and new-window decisions are filtered.
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
        const auto& context = *static_cast<const AppContext*>(data);
        auto* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const char* address = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        // A null address, or one not shown in place, falls through to be ignored.
        if (address && shown_in_web_view(address, context.origin)) return FALSE;
    }
    // Everything that reaches this point is ignored, including new-window decisions. Returning
    // TRUE marks the decision as handled.
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

// The engine's window.open, which only frames other than the interface's own
// top frame still call (the shell's page script replaces it there): refused.
// The shell opens no second window.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

gboolean on_decide_destination(WebKitDownload* download, const gchar* suggested, gpointer) {
    try {
        const std::string folder = download_folder();
        // Each candidate is tested as a full path inside the folder. A null suggestion is treated
        // as empty and so becomes "download".
        const std::string name = unique_download_name(suggested ? suggested : "", [&](const std::string& candidate) {
            gchar* path = g_build_filename(folder.c_str(), candidate.c_str(), nullptr);
            const bool exists = g_file_test(path, G_FILE_TEST_EXISTS);
            g_free(path);
            return exists;
        });
        gchar* path = g_build_filename(folder.c_str(), name.c_str(), nullptr);
        gchar* uri = g_filename_to_uri(path, nullptr, nullptr);
        // Turning overwrite off backs up the existence test if a file appears between the check
        // and the write.
        webkit_download_set_allow_overwrite(download, FALSE);
        webkit_download_set_destination(download, uri);
        g_free(uri);
        g_free(path);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "QIVO POS: download refused: %s\n", e.what());
        // A failure to find a folder or a free name cancels the download, rather than leaving it
        // without a destination.
        webkit_download_cancel(download);
    }
    return TRUE;
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
    g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
}

}  // namespace

std::string download_folder() {
    const gchar* special = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    // When no download directory is configured, "Downloads" under the home directory is used.
    gchar* folder = special ? g_strdup(special) : g_build_filename(g_get_home_dir(), "Downloads", nullptr);
    std::string result = folder;
    g_free(folder);
    // Mode 0700 applies only to folders this call creates; an existing folder keeps its
    // permissions.
    if (g_mkdir_with_parents(result.c_str(), 0700) != 0) throw std::runtime_error("cannot create " + result);
    return result;
}

void route_links(WebKitWebView* view, const AppContext& context) {
    auto* data = const_cast<AppContext*>(&context);
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), data);
    g_signal_connect(view, "create", G_CALLBACK(on_create), nullptr);
}

void route_downloads(WebKitWebContext* web_context) {
    g_signal_connect(web_context, "download-started", G_CALLBACK(on_download_started), nullptr);
}

}  // namespace qivo::webkitgtk
