#include "platform/webkitgtk/asset_scheme.hpp"

#include "core/request_path.hpp"
#include "core/startup_trace.hpp"
#include "platform/webkitgtk/gobject_ptr.hpp"

#include <exception>
#include <string>

namespace qivo::webkitgtk {
namespace {

void fail(WebKitURISchemeRequest* request, GIOErrorEnum code, const std::string& message) {
    GError* error = g_error_new_literal(G_IO_ERROR, code, message.c_str());
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
}

void serve(WebKitURISchemeRequest* request, gpointer data) {
    const auto& context = *static_cast<const AppContext*>(data);
    const std::string address = webkit_uri_scheme_request_get_uri(request);
    const auto path = path_on_origin(address, origin_address(context.origin));
    if (!path) return fail(request, G_IO_ERROR_NOT_FOUND, address + " is not on the shell's origin");

    // Every asset passes here: its event's text is made only while tracing.
    const bool traced = startup_trace_on();
    if (traced) trace_startup("asset requested " + std::string(*path));
    const AssetEntry& asset = resolve_asset(context.assets, *path);
    auto* buffer = static_cast<std::uint8_t*>(g_malloc(asset.size));
    try {
        context.assets.decompress_into(asset, {buffer, asset.size});
    } catch (const std::exception& e) {
        g_free(buffer);
        return fail(request, G_IO_ERROR_INVALID_DATA, e.what());
    }
    GBytes* bytes = g_bytes_new_take(buffer, asset.size);
    const GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
    g_bytes_unref(bytes);
    const GObjectPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), asset.size));
    webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
    const std::string mime(asset.mime);
    webkit_uri_scheme_response_set_content_type(response.get(), mime.c_str());
    // Also as headers, so the page's fetch sees them as from a web server.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_replace(headers, "Content-Type", mime.c_str());
    soup_message_headers_set_content_length(headers, asset.size);
    // Scripts and style sheets run only as the type they are served as, and
    // every document of the origin (pages, pictures opened alone) carries the
    // interface's policy.
    soup_message_headers_replace(headers, "X-Content-Type-Options", "nosniff");
    if (!context.security.content_security_policy.empty()) {
        const std::string policy(context.security.content_security_policy);
        soup_message_headers_replace(headers, "Content-Security-Policy", policy.c_str());
    }
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership
    webkit_uri_scheme_request_finish_with_response(request, response.get());
    if (traced) trace_startup("asset served " + std::string(asset.path) + " " + std::to_string(asset.size) + " bytes");
}

}  // namespace

void register_asset_scheme(WebKitWebContext* web_context, const AppContext& context) {
    const std::string scheme(context.origin.scheme);
    webkit_web_context_register_uri_scheme(web_context, scheme.c_str(), serve, const_cast<AppContext*>(&context),
                                           nullptr);
    // Secure: local storage, IndexedDB and https requests behave as on an https page.
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace qivo::webkitgtk
