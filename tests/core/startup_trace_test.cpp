/*
 * Tests the startup trace: startup_trace_requested reads the value of a setting, and
 * startup_trace_line formats one timed event as one line. Both tests are parameterised, and
 * PrintTo gives each case a readable name.
 */
#include "core/startup_trace.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace qivo {
namespace {

struct Request {
    const char* value;
    bool traced;
};

// A null value stands for an unset setting and is printed as "(unset)", so no null pointer reaches
// the stream.
void PrintTo(const Request& r, std::ostream* out) { *out << (r.value ? r.value : "(unset)") << " -> " << r.traced; }

class StartupTraceRequested : public testing::TestWithParam<Request> {};

TEST_P(StartupTraceRequested, OnlyForOne) {
    const auto& [value, traced] = GetParam();
    EXPECT_EQ(startup_trace_requested(value), traced) << (value ? value : "(unset)");
}

// Only the exact text "1" turns tracing on. Unset, empty, "0", "true", "10" and a padded " 1" all
// leave it off.
INSTANTIATE_TEST_SUITE_P(Values, StartupTraceRequested,
                         testing::Values(Request{"1", true}, Request{nullptr, false}, Request{"", false},
                                         Request{"0", false}, Request{"true", false}, Request{"10", false},
                                         Request{" 1", false}));

struct Line {
    double at;
    const char* event;
    const char* line;
};

void PrintTo(const Line& l, std::ostream* out) { *out << l.event; }

class StartupTraceLine : public testing::TestWithParam<Line> {};

TEST_P(StartupTraceLine, IsOneParsableLine) {
    const auto& [at, event, line] = GetParam();
    EXPECT_EQ(startup_trace_line(at, event), line);
}

INSTANTIATE_TEST_SUITE_P(
    Events, StartupTraceLine,
    testing::Values(Line{1234.5, "main", "qivo-startup 1234.500 main\n"},
                    Line{0.0004, "toolkit ready", "qivo-startup 0.000 toolkit ready\n"},
                    Line{25827746.1019, "asset served /index.html 458 bytes",
                         "qivo-startup 25827746.102 asset served /index.html 458 bytes\n"},
                    // a requested path cannot break the line in two
                    Line{5.0, "asset requested /a\nqivo-startup 0 forged\r", "qivo-startup 5.000 asset requested /a qivo-startup 0 forged \n"}));

}  // namespace
}  // namespace qivo
