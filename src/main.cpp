// QIVO POS: opens the main window on the embedded interface and answers its
// native commands until the window closes.

#include "core/application.hpp"
#include "core/startup_trace.hpp"
#include "platform/webkitgtk/shell.hpp"

#include <cstdlib>
#include <exception>
#include <iostream>

int main() {
    qivo::trace_startup("main");
    try {
        qivo::Application app;
        app.invoke_handler(qivo::invoke_handler);
        const qivo::AppContext& context = qivo::embedded_context();
        const auto platform = qivo::webkitgtk::make_platform();
        return app.run(*platform, context);
    } catch (const std::exception& e) {
        std::cerr << qivo::fatal_message(e.what()) << std::endl;
        return EXIT_FAILURE;
    }
}
