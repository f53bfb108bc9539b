// The counter inside the real shell: the single-store demo rings up a sale by
// search and shows its receipt, with only the visible product cards in the page.
// WebKitGTK is the engine a shop runs it in, so the screen is checked here too.

#include "harness.hpp"

#include <gtest/gtest.h>

#include <string>

namespace qivo::test {
namespace {

TEST(CounterInShell, DemoSaleBySearchShowsTheReceipt) {
    RunningShell running;
    WebKitWebView* view = running.view();
    wait_until_mounted(view);

    start_single_store_demo(view);

    load_interface(view, "/POS", "document.querySelectorAll('.product-card').length > 0");
    EXPECT_EQ(run_js(view, "return location.pathname + location.search;"), "\"/POS?tab=sales\"");
    // Only the rows in view (and one beyond on each side) are in the page.
    EXPECT_EQ(run_js(view, "return document.querySelectorAll('.product-card').length <= 16;"), "true");

    run_js(view, "const field = document.querySelector('[data-testid=\"pos-search\"]');"
                 "field.value = 'danedar tea 450'; field.dispatchEvent(new Event('input', { bubbles: true }));"
                 "return null;");
    // The search narrows the grid to the one tea of that size.
    wait_for(view, "const names = [...document.querySelectorAll('.product-card h6')].map((h) => h.textContent);"
                   "return names.length === 1 && names[0].includes('Danedar Tea 450g');");
    run_js(view, "document.querySelector('.product-card').click(); return null;");
    wait_for(view, "return document.querySelector('[data-testid=\"cart-item-count\"]')?.textContent === '(1)';");
    run_js(view, "document.querySelector('[data-testid=\"confirm-order\"]').click(); return null;");

    wait_for(view, "return /INV-DEMO-/.test(document.getElementById('invoiceArea')?.textContent ?? '');");
    EXPECT_EQ(run_js(view, "return document.getElementById('invoiceArea').textContent.includes('Danedar Tea 450g');"),
              "true");
    EXPECT_EQ(run_js(view, "return Math.round(document.getElementById('invoiceArea').getBoundingClientRect().width);"),
              "290");

    // The next sale starts with an empty cart.
    run_js(view, click_button("Start New Sale"));
    wait_for(view, "return document.body.textContent.includes('Select products to add them to the cart.');");
}

}  // namespace
}  // namespace qivo::test
