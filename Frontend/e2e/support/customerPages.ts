import type { Locator, Page } from 'playwright-core'
import type { FakeServer } from '../fake-server/server'
import { fakeCustomer, type FakeCustomerPayment } from '../fake-server/routes/customers'

/** Helpers of the customer screens' browser tests: Marlune Mart's credit customers and what the page shows of them. */

/** Zainab owes 1,750.50 after an opening balance of 2,250.50 and one cash payment of 500; Ahmed and Bina are clear. */
export function seedCustomers(server: FakeServer): void {
  server.db.customers = [
    fakeCustomer({ id: 3, name: 'Ahmed Raza', phone: '0321-7654321', total_purchases: 9000, credit_limit: 10000 }),
    fakeCustomer({
      id: 7,
      name: 'Zainab Bibi',
      phone: '0300-1234567',
      address: 'House 14, Street 7, Gulberg III',
      current_balance: 1750.5,
      opening_balance: 2250.5,
      total_purchases: 48500,
      credit_limit: 25000,
      received: 500,
    }),
    fakeCustomer({ id: 9, name: 'Bina Traders', phone: '042-35761234', type: 'business' }),
  ]
  const payment: FakeCustomerPayment = {
    id: 41,
    business_id: 7,
    customer_id: 7,
    customer_name: 'Zainab Bibi',
    amount: 500,
    payment_method: 'Cash',
    date: '2026-02-01',
    created_at: '2026-02-01T10:00:00.000Z',
    notes: 'Payment received (Cash)',
    status: 'posted',
    reversal_reason: null,
    branch_id: null,
  }
  server.db.customer_payments = [payment]
}

export const squeeze = (text: string | null) => (text ?? '').replace(/\s+/g, ' ').trim()

export async function textOf(page: Page, selector: string): Promise<string> {
  return squeeze(await page.locator(selector).first().textContent())
}

/** The ledger's rows as their cells' texts. */
export async function ledgerRows(page: Page): Promise<string[][]> {
  return page.locator('.ledger-table tbody tr').evaluateAll((rows) =>
    rows.map((row) => [...row.querySelectorAll('td')].map((td) => (td.textContent ?? '').replace(/\s+/g, ' ').trim())),
  )
}

/**
 * The last entry of the ledger, with its place: a long ledger keeps only the
 * rows in view in the page, so it is scrolled to its end first.
 */
export async function lastLedgerEntry(page: Page): Promise<{ index: number; cells: string[] }> {
  // Scrolled to the end, until the rows in the page reach it (no spacer left below them); a busy page may take a while.
  await page.waitForFunction(() => {
    const scroller = document.querySelector<HTMLElement>('.ledger-scroll')!
    scroller.scrollTop = scroller.scrollHeight
    const last = scroller.querySelector('.ledger-table tbody tr:last-child')
    return !!last && last.hasAttribute('data-index') && scroller.scrollTop + scroller.clientHeight >= scroller.scrollHeight - 2
  })
  return page.locator('.ledger-table tbody tr[data-index]').last().evaluate((row) => ({
    index: Number(row.getAttribute('data-index')),
    cells: [...row.querySelectorAll('td')].map((td) => (td.textContent ?? '').replace(/\s+/g, ' ').trim()),
  }))
}

/** A figure card's label, figure and line under it. */
export async function card(page: Page, testId: string): Promise<string[]> {
  const root = page.locator(`[data-testid="${testId}"]`)
  return Promise.all(['.stat-card-label', '.stat-card-value', '.stat-card-sub'].map(async (part) => squeeze(await root.locator(part).textContent())))
}

/** The figure of one of the account's cards ("figure-balance", "figure-settled"). */
export function figure(page: Page, id: string): Promise<string> {
  return textOf(page, `[data-testid="${id}"] .stat-card-value`)
}

/** Records what the page asks to open in a new window, and opens nothing. */
export async function recordOpenedWindows(page: Page): Promise<void> {
  await page.evaluate(() => {
    const opened: { url: string; target: string; features: string }[] = []
    ;(window as unknown as { __opened: typeof opened }).__opened = opened
    window.open = (url?: string | URL, target?: string, features?: string) => {
      opened.push({ url: String(url), target: target ?? '', features: features ?? '' })
      return null
    }
  })
}

export function openedWindows(page: Page): Promise<{ url: string; target: string; features: string }[]> {
  return page.evaluate(() => (window as unknown as { __opened: { url: string; target: string; features: string }[] }).__opened)
}

/** Makes printing a no-op that counts its calls, so that the printed copy stays in the page to be looked at. */
export async function holdPrinting(page: Page): Promise<void> {
  await page.evaluate(() => {
    ;(window as unknown as { __prints: number }).__prints = 0
    window.print = () => {
      ;(window as unknown as { __prints: number }).__prints += 1
    }
  })
}

/** What prints while the page is printed: the visible text of every element, and the visible buttons. */
export async function printedView(page: Page): Promise<{ prints: number; appShown: boolean; buttonsShown: number; rows: number; text: string }> {
  await page.emulateMedia({ media: 'print' })
  try {
    return await page.evaluate(() => {
      const root = document.getElementById('qivo-print-root')
      const shown = (element: Element) => getComputedStyle(element).display !== 'none' && (element as HTMLElement).offsetParent !== null
      const app = document.getElementById('app')
      return {
        prints: (window as unknown as { __prints: number }).__prints,
        appShown: !!app && getComputedStyle(app).display !== 'none',
        buttonsShown: root ? [...root.querySelectorAll('button')].filter(shown).length : -1,
        rows: root ? root.querySelectorAll('.ledger-table tbody tr').length : -1,
        text: root ? (root as HTMLElement).innerText.replace(/\s+/g, ' ').trim() : '',
      }
    })
  } finally {
    await page.emulateMedia({ media: 'screen' })
  }
}

/** On an open account: the payment dialog with 111 typed and a note. Returns the dialog. */
export async function typeKhataPayment(page: Page): Promise<Locator> {
  await page.locator('.details-actions').getByRole('button', { name: 'Record Payment' }).click()
  const dialog = page.locator('#recordPaymentModal')
  await dialog.locator('#payment-amount').fill('111')
  await dialog.locator('#payment-notes').fill('Counter slip 7')
  return dialog
}
