/*
 * Writes timestamped start-up events to standard error when the environment asks for it.
 * trace_startup consults startup_trace_on, which reads the switch once. It then reads the steady
 * clock in milliseconds and builds the line with startup_trace_line before a single write.
 */
#include "core/startup_trace.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace qivo {

bool startup_trace_requested(const char* value) noexcept { return value != nullptr && std::string_view(value) == "1"; }

std::string startup_trace_line(double monotonic_ms, std::string_view event) {
    char stamp[32];
    const int length = std::snprintf(stamp, sizeof stamp, "%.3f", monotonic_ms);
    std::string line = "qivo-startup ";
    // A negative return from snprintf means formatting failed. In that case no digits are
    // appended, and the line still carries the event.
    line.append(stamp, static_cast<std::size_t>(length > 0 ? length : 0));
    line += ' ';
    for (const char c : event) line += (c == '\n' || c == '\r') ? ' ' : c;  // one event, one line
    line += '\n';
    return line;
}

bool startup_trace_on() noexcept {
    // A function-local static is initialised on the first call. So the variable is read once, and
    // later changes to it have no effect.
    static const bool enabled = startup_trace_requested(std::getenv("QIVO_STARTUP_TRACE"));
    return enabled;
}

void trace_startup(std::string_view event) {
    if (!startup_trace_on()) return;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const std::string line = startup_trace_line(std::chrono::duration<double, std::milli>(now).count(), event);
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace qivo
