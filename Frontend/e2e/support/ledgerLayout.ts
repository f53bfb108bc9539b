import type { Page } from 'playwright-core'
import { cutElements, unseenTexts } from './wholeInView'

/** The ledger's column headings laid out at its width (a narrow ledger leaves the reference's column out). */
async function shownHeadings(page: Page): Promise<string> {
  const places = await page
    .locator('.ledger-table thead th')
    .evaluateAll((headings) => headings.flatMap((th, i) => (th.getClientRects().length > 0 ? [i + 1] : [])))
  return places.map((n) => `.ledger-table thead th:nth-child(${n})`).join(', ')
}

/**
 * The expense ledger's column headings, amounts and row actions cut at its
 * side, the headings whose text does not show, and whether its table
 * scrolls sideways.
 */
export async function ledgerCut(page: Page): Promise<{ cut: string[]; unseen: string[]; sideways: boolean }> {
  const headings = await shownHeadings(page)
  return {
    cut: await cutElements(page, `${headings}, [data-testid="ledger-row"] .ledger-amount, [data-testid="ledger-row"] button`, 'x'),
    unseen: await unseenTexts(page, headings),
    sideways: await page.locator('.ledger-table-wrap').evaluate((wrap) => wrap.scrollWidth > wrap.clientWidth),
  }
}
