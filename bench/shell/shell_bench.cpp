// Measuring harness of the shell benchmark (not shipped).
//   qivo-shell-bench assets [rounds]   lookup + decompression of every embedded asset
//   qivo-shell-bench mount <script>    the real shell with <script> added at document start
//                                      (the driver's mount beacon); runs until killed. What
//                                      the script posts to window.webkit.messageHandlers
//                                      .qivoBench is written to standard output, one
//                                      "qivo-bench <text>" line each: the interface's
//                                      content security policy lets it fetch nothing
//                                      from the driver's local server.

#include "core/request_path.hpp"
#include "core/startup_trace.hpp"
#include "platform/webkitgtk/shell.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Times one lookup plus decompression per entry per round, so the samples number rounds times
// entries, e.g. 200 rounds of 50 entries give 10000.
int bench_assets(int rounds) {
    const qivo::AssetTable& table = qivo::embedded_assets();
    std::vector<double> micros;
    // Reused across entries and only resized, so the timed span includes the resize but seldom a
    // fresh allocation.
    std::vector<std::uint8_t> buffer;
    for (int round = 0; round < rounds; ++round) {
        for (const auto& entry : table.entries()) {
            const auto start = std::chrono::steady_clock::now();
            const qivo::AssetEntry& asset = qivo::resolve_asset(table, entry.path);
            // decompress_into throws unless the buffer holds exactly the asset's size.
            buffer.resize(asset.size);
            table.decompress_into(asset, buffer);
            const auto stop = std::chrono::steady_clock::now();
            micros.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
        }
    }
    std::sort(micros.begin(), micros.end());
    // Nearest-rank by truncation: with 10000 samples the median is index 4999 and p99 index 9899
    // of the sorted list.
    const auto at = [&](double q) { return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))]; };
    std::printf("{\"entries\":%zu,\"requests\":%zu,\"median_us\":%.1f,\"p99_us\":%.1f,\"max_us\":%.1f,"
                "\"compressed_bytes\":%zu,\"uncompressed_bytes\":%zu}\n",
                table.entries().size(), micros.size(), at(0.5), at(0.99), micros.back(), table.compressed_bytes(),
                table.uncompressed_bytes());
    return 0;
}

void write_bench_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
    // Any posted value, not only strings, is turned into text by the JavaScript engine's own
    // string conversion.
    gchar* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
    std::printf("qivo-bench %s\n", text);
    // Flushed per line, because standard output to a pipe is block-buffered and the reading driver
    // would otherwise see messages late.
    std::fflush(stdout);
    g_free(text);
}

int bench_mount(const char* script_path) {
    std::ifstream in(script_path);
    // The whole script file is read as one string.
    const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
        qivo::webkitgtk::Shell shell(qivo::embedded_context(), qivo::invoke_handler);
        // Injected into the top frame only and before any page script runs, so the beacon sees the
        // mount from the start.
        WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(shell.web_view());
        webkit_user_content_manager_add_script(content, script);
        // The content manager holds its own reference, so this one can be dropped.
        webkit_user_script_unref(script);
        // The detail after "::" selects messages for the "qivoBench" handler only; the handler is
        // registered right after, before the page loads in shell.run().
        g_signal_connect(content, "script-message-received::qivoBench", G_CALLBACK(write_bench_message), nullptr);
        webkit_user_content_manager_register_script_message_handler(content, "qivoBench");
        shell.run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", qivo::fatal_message(e.what()).c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    qivo::trace_startup("main");
    const std::string mode = argc > 1 ? argv[1] : "";
    // A missing round count gives 200; a non-numeric one gives 0 through atoi.
    if (mode == "assets") return bench_assets(argc > 2 ? std::atoi(argv[2]) : 200);
    // "mount" without a script path falls through to the usage text and status 2.
    if (mode == "mount" && argc > 2) return bench_mount(argv[2]);
    std::fprintf(stderr, "usage: qivo-shell-bench assets [rounds] | mount <script.js>\n");
    return 2;
}
