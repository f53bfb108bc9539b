import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { settled } from './support/settled'
import { openSignedIn } from './support/layoutPage'
import { DAL, RICE, seedTransferShop } from './support/transferShop'
import { seedDb } from './fake-server/seed'
import type { FakeBranchStock, FakeTransfer } from './fake-server/routes/transfers'

/**
 * The transfer page in Chromium against the fake server: a draft is made,
 * dispatched and received, and its delivery challan prints alone; a draft
 * between one branch and itself never leaves the page.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))
const OWNER = 701

const words = (text: string | null) => (text ?? '').replace(/\s+/g, ' ').trim()
const stock = (branch: number, product: number) =>
  (suite.server.db.branch_stock as FakeBranchStock[]).find((r) => r.branch_id === branch && r.product_id === product)?.quantity

interface printed {
  document: string
  printMode: boolean
}

async function openTransfers(width = 1366, height = 768): Promise<Page> {
  seedTransferShop(suite.server.db, false)
  const page = await suite.freshPage(width, { height })
  // The browser's print dialog is replaced by a recorder: what the print root holds when printing starts.
  await page.addInitScript(() => {
    window.print = () => {
      const root = document.getElementById('qivo-print-root')
      const record = { document: root?.firstElementChild?.id ?? '', printMode: document.documentElement.classList.contains('qivo-print-mode') }
      ;(window as unknown as { __prints: printed[] }).__prints = [...((window as unknown as { __prints?: printed[] }).__prints ?? []), record]
    }
  })
  page.on('dialog', (dialog) => void dialog.accept())
  await openSignedIn(page, suite.server, OWNER, '/transfers')
  await page.getByRole('heading', { name: 'Inter-Branch Stock Transfers' }).waitFor()
  return page
}

const message = (page: Page) => page.getByTestId('transfer-message')
const row = (page: Page) => page.locator('tr[data-transfer]').first()

describe('stock transfers against the server', () => {
  it('a draft is created, dispatched and received, and its challan prints alone', async () => {
    const page = await openTransfers()
    await page.getByText('No stock transfers found').waitFor()

    await page.getByRole('button', { name: 'New Transfer' }).click()
    const form = page.locator('#transfer-form-dialog')
    await form.getByRole('option', { name: 'Super Basmati Rice 5 kg (Cost: 2100)' }).first().waitFor({ state: 'attached' })
    await expect.poll(() => form.locator('#transfer-source').inputValue()).toBe('1')
    // The destination list never offers the source.
    await expect.poll(() => form.locator('#transfer-destination option').allInnerTexts()).toEqual([
      'Select destination branch', 'Clifton Outlet (CLF)', 'Gulshan Branch (GUL)',
    ])
    await form.locator('#transfer-destination').selectOption({ label: 'Clifton Outlet (CLF)' })
    await form.getByLabel('Product of line 1').selectOption({ label: 'Super Basmati Rice 5 kg (Cost: 2100)' })
    await form.getByLabel('Quantity of line 1').fill('4')
    await form.getByRole('button', { name: 'Add Product' }).click()
    await form.getByLabel('Product of line 2').selectOption({ label: 'Premium Dal Chana (loose) (Cost: 330)' })
    await form.getByLabel('Quantity of line 2').fill('2.500')
    await form.locator('#transfer-notes').fill('Weekend rush at Clifton')
    await page.screenshot({ path: '/tmp/inventory-transfers-form-1366.png' })
    await form.getByRole('button', { name: 'Create Draft Transfer' }).click()

    await expect.poll(async () => words(await message(page).textContent())).toBe('Draft stock transfer created successfully.')
    expect(suite.server.requestsTo('POST', '/transfers').map((r) => r.body)).toEqual([
      { from_branch_id: 1, to_branch_id: 2, notes: 'Weekend rush at Clifton', items: [{ product_id: RICE, quantity: '4' }, { product_id: DAL, quantity: '2.500' }] },
    ])
    await expect.poll(async () => (await row(page).locator('td').allInnerTexts()).map(words).slice(2, 5)).toEqual(['Tariq Road Clifton Outlet', '2 products', 'Draft'])

    await row(page).getByRole('button', { name: 'Dispatch' }).click()
    await expect.poll(async () => words(await message(page).textContent())).toBe('Transfer dispatched! Stock is now in-transit.')
    await expect.poll(async () => words(await row(page).locator('.status-badge').textContent())).toBe('In-Transit')
    expect([stock(1, RICE), stock(1, DAL)]).toEqual([36, 48])

    await row(page).getByRole('button', { name: 'Receive' }).click()
    await expect.poll(async () => words(await row(page).locator('.status-badge').textContent())).toBe('Received')
    expect(words(await message(page).textContent())).toBe('Transfer received successfully! Stock incremented at destination.')
    expect([stock(2, RICE), stock(2, DAL)]).toEqual([24, 27.5])
    // Final: no action but the challan and the details.
    await expect.poll(() => row(page).getByRole('button').allInnerTexts().then((names) => names.map(words))).toEqual(['Print Challan', 'View Details'])
    await page.screenshot({ path: '/tmp/inventory-transfers-list-1366.png' })

    await row(page).getByRole('button', { name: 'View Details' }).click()
    const details = page.locator('#transfer-details-dialog')
    expect((await details.locator('tbody tr').allInnerTexts()).map(words)).toEqual([
      'Super Basmati Rice 5 kg 4 4 Rs 2,100',
      'Premium Dal Chana (loose) 2.5 2.5 Rs 330',
    ])
    await details.getByRole('button', { name: 'Close', exact: true }).last().click()

    await row(page).getByRole('button', { name: 'Print Challan' }).click()
    const challan = page.locator('#printable-challan')
    await challan.waitFor()
    const number = (suite.server.db.transfers as FakeTransfer[])[0].transfer_number
    expect(words(await challan.locator('.challan-number').textContent())).toBe(`Challan #: ${number}`)
    expect((await challan.locator('tbody tr').allInnerTexts()).map(words)).toEqual([
      '1 Super Basmati Rice 5 kg 4 4',
      '2 Premium Dal Chana (loose) 2.5 2.5',
    ])
    await page.screenshot({ path: '/tmp/inventory-transfers-challan-1366.png' })

    await page.locator('#challan-dialog').getByRole('button', { name: 'Print' }).click()
    const prints = await page.evaluate(() => (window as unknown as { __prints?: printed[] }).__prints ?? [])
    expect(prints).toEqual([{ document: 'printable-challan', printMode: true }])
    // While printing, only the challan shows, at the top left of the page and at its full width.
    await page.emulateMedia({ media: 'print' })
    const paper = await page.evaluate(() => {
      const shown = (el: Element) => el.getClientRects().length > 0
      const root = document.getElementById('qivo-print-root')!
      const box = root.firstElementChild!.getBoundingClientRect()
      return {
        box: [Math.round(box.left), Math.round(box.top), Math.round(box.width) === Math.round(root.getBoundingClientRect().width)],
        others: [...document.body.children].filter((el) => el !== root && shown(el)).length,
        buttons: [...root.querySelectorAll('button')].length,
      }
    })
    expect(paper).toEqual({ box: [0, 0, true], others: 0, buttons: 0 })
  })

  it('a draft from a branch to itself is stopped before any request and keeps what was typed', async () => {
    const page = await openTransfers(1024, 600)
    await page.getByRole('button', { name: 'New Transfer' }).click()
    const form = page.locator('#transfer-form-dialog')
    await form.locator('#transfer-destination').selectOption({ label: 'Clifton Outlet (CLF)' })
    // The source changed afterwards to the destination already chosen.
    await form.locator('#transfer-source').selectOption({ label: 'Clifton Outlet (CLF)' })
    await form.getByLabel('Product of line 1').selectOption({ label: 'Gold Danedar Tea 900g (Cost: 1180)' })
    await form.getByLabel('Quantity of line 1').fill('0')
    expect(words(await form.getByTestId('same-branch-hint').textContent())).toBe('Clifton Outlet is now the source as well: choose another destination.')
    await page.screenshot({ path: '/tmp/inventory-transfers-form-1024.png' })
    await form.getByRole('button', { name: 'Create Draft Transfer' }).click()
    // The destination shows empty: the browser's form check asks for it.
    await expect.poll(() => form.locator('#transfer-destination').evaluate((el: HTMLSelectElement) => el.validity.valid)).toBe(false)
    await form.locator('#transfer-destination').selectOption({ label: 'Gulshan Branch (GUL)' })
    await form.getByRole('button', { name: 'Create Draft Transfer' }).click()
    expect(words(await form.getByRole('alert').textContent())).toBe('Line 1: the quantity must be a number above 0.')
    await expect.poll(() => form.getByLabel('Quantity of line 1').inputValue()).toBe('0')
    await settled(page, suite.server)
    expect(suite.server.requestsTo('POST', '/transfers')).toEqual([])

    // Every action stays reachable without scrolling the page at 1024 x 600.
    const button = await form.getByRole('button', { name: 'Create Draft Transfer' }).boundingBox()
    expect(button!.y + button!.height).toBeLessThanOrEqual(600)
  })
})
