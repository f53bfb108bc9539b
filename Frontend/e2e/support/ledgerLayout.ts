import type { Page } from 'playwright-core'
import { cutElements } from './wholeInView'

/** The expense ledger's amounts and row actions cut at its side, and whether its table scrolls sideways. */
export async function ledgerCut(page: Page): Promise<{ cut: string[]; sideways: boolean }> {
  return {
    cut: await cutElements(page, '[data-testid="ledger-row"] .ledger-amount, [data-testid="ledger-row"] button', 'x'),
    sideways: await page.locator('.ledger-table-wrap').evaluate((wrap) => wrap.scrollWidth > wrap.clientWidth),
  }
}
