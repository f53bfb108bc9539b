#pragma once
// Start-up timestamps for finding where the time to the first screen goes.
// Silent unless QIVO_STARTUP_TRACE=1; then each event is one line on standard
// error: "qivo-startup <monotonic ms> <event>", on the clock that
// time.monotonic() and CLOCK_MONOTONIC read, so a driver can line the shell's
// events up with the moment it spawned the process.

#include <string>
#include <string_view>

namespace qivo {

// Whether the variable's value asks for the trace ("1" only).
[[nodiscard]] bool startup_trace_requested(const char* value) noexcept;

// The line written for `event` at `monotonic_ms`, newline included.
[[nodiscard]] std::string startup_trace_line(double monotonic_ms, std::string_view event);

// Whether this process traces its start (read once): callers that build an
// event's text on a busy path ask first.
[[nodiscard]] bool startup_trace_on() noexcept;

// Writes the event's line now when the trace is on; does nothing otherwise.
void trace_startup(std::string_view event);

}  // namespace qivo
