import { describe, expect, it } from 'vitest'
import { browserSuite } from './support/browserSuite'
import { openSignedIn } from './support/layoutPage'
import { seedDb } from './fake-server/seed'
import { holdPrinting, seedCustomers } from './support/customerPages'

/**
 * A customer's printed statement as the printer lays it out: the whole
 * account inside the sheet's margins at any paper width, the ledger without
 * its action column, every other ledger column kept.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))
const OWNER_ID = 701

const LEDGER_HEADS = ['Date', 'Transaction Type', 'Reference #', 'Details / Description', 'Debit (Took Loan)', 'Credit (Paid Back)', 'Running Balance']

describe('printed customer statement', () => {
  it.each([
    ['a window of 1366x768 on A4 paper', 1366, 768, 703],
    ['a window of 1024x600 on Letter paper', 1024, 600, 725],
  ])('from %s: whole, inside the margins, without the action column', async (_case, width, height, paper) => {
    seedCustomers(suite.server)
    const page = await suite.freshPage(width, { height })
    await openSignedIn(page, suite.server, OWNER_ID, '/customer?tab=customers')
    await page.locator('.customer-row', { hasText: 'Zainab Bibi' }).click()
    await page.getByRole('button', { name: 'Reverse' }).waitFor()
    await holdPrinting(page)
    await page.getByRole('button', { name: 'Print Statement' }).click()

    // The printer's view: the sheet's width inside margins of 12 mm, print styles.
    await page.setViewportSize({ width: paper, height: 1000 })
    await page.emulateMedia({ media: 'print' })
    const printed = await page.evaluate(() => {
      const root = document.getElementById('qivo-print-root')!
      const shown = [...root.querySelectorAll<HTMLElement>('*')].filter((el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility !== 'hidden')
      const boxes = shown.map((el) => el.getBoundingClientRect())
      const table = root.querySelector<HTMLElement>('.ledger-table')!
      const margins = [...document.styleSheets]
        .flatMap((sheet) => [...sheet.cssRules])
        .flatMap((rule) => (rule instanceof CSSMediaRule ? [...rule.cssRules] : [rule]))
        .filter((rule): rule is CSSPageRule => rule instanceof CSSPageRule)
        .map((rule) => rule.style.getPropertyValue('margin'))
      return {
        left: Math.min(...boxes.map((b) => b.left)),
        right: Math.max(...boxes.map((b) => b.right)),
        tableFits: table.scrollWidth <= table.parentElement!.clientWidth,
        heads: [...table.querySelectorAll('thead th')].filter((th) => (th as HTMLElement).getClientRects().length > 0).map((th) => th.textContent!.trim()),
        cellsPerRow: [...table.querySelectorAll('tbody tr[data-index]')].map((tr) => [...tr.children].filter((td) => td.getClientRects().length > 0).length),
        text: root.innerText,
        margins,
      }
    })
    await page.emulateMedia({ media: 'screen' })

    expect(printed.left).toBeGreaterThanOrEqual(0)
    expect(printed.right).toBeLessThanOrEqual(paper)
    expect(printed.tableFits).toBe(true)
    expect(printed.heads).toEqual(LEDGER_HEADS)
    expect(printed.cellsPerRow).toEqual([7, 7])
    expect(printed.text).not.toMatch(/Reverse|Action/)
    expect(printed.text).toContain('Payment received (Cash)')
    // The sheet keeps a margin all round, so nothing sits at the paper's edge.
    expect(printed.margins.some((margin) => margin !== '' && !/^0(px|mm)?$/.test(margin))).toBe(true)
  })
})
