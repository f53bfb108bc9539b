import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { seedCustomers } from './support/customerPages'
import { openSignedIn } from './support/layoutPage'
import { OWNER, seedPurchasingShop } from './support/purchasingShop'
import { seedDb } from './fake-server/seed'
import { answerDialogs, claimed, meetEndedSession, meetFailures, serverSays, watchClaims, type change, type refusal } from './support/apiCut'

/**
 * Customers and suppliers with the API cut off in the middle of each change:
 * with no reply, a server error and a refusal the screen says why (a
 * customer's field message under its field), the dialog keeps what was
 * typed and a row stays listed, and no success is ever claimed; an ended
 * session returns to the welcome screen, again claiming nothing.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))

const PHONE_TAKEN: refusal = { field: 'phone', message: 'The phone has already been taken.' }
const addCustomer = (page: Page) => page.locator('#addCustomerModal')
const editCustomer = (page: Page) => page.locator('#editCustomerModal')
const supplierForm = (page: Page) => page.locator('#supplier-form-dialog')
const customerRow = (page: Page, id: number) => page.locator(`[data-customer-id="${id}"]`)
const supplierRow = (page: Page, name: string) => page.getByTestId('supplier-row').filter({ hasText: name })

const CUSTOMERS: change[] = [
  {
    name: 'a new customer',
    async start(page) {
      await page.getByRole('button', { name: 'Add Customer' }).click()
      await addCustomer(page).getByLabel('Customer Name *').fill('Sana Iqbal')
      await addCustomer(page).getByLabel('Phone *').fill('0311-2223334')
      await addCustomer(page).getByLabel('Opening Balance (PKR)').fill('1200.5')
    },
    submit: (page) => addCustomer(page).getByRole('button', { name: 'Save Customer' }).click(),
    async kept(page) {
      await expect(addCustomer(page).getByLabel('Customer Name *').inputValue()).resolves.toBe('Sana Iqbal')
      await expect(addCustomer(page).getByLabel('Phone *').inputValue()).resolves.toBe('0311-2223334')
      await expect(addCustomer(page).getByLabel('Opening Balance (PKR)').inputValue()).resolves.toBe('1200.5')
    },
    says: serverSays('Failed to add customer', PHONE_TAKEN),
    shownIn: (page, kind) => (kind === '422' ? addCustomer(page).locator('#add-customer-phone + .invalid-feedback') : addCustomer(page)),
    cut: { refused: PHONE_TAKEN },
  },
  {
    name: 'a customer edit',
    async start(page) {
      await customerRow(page, 3).getByTitle('Edit Customer').click()
      await editCustomer(page).getByLabel('Phone').fill('0321-7654000')
    },
    submit: (page) => editCustomer(page).getByRole('button', { name: 'Update Customer' }).click(),
    kept: (page) => expect(editCustomer(page).getByLabel('Phone').inputValue()).resolves.toBe('0321-7654000'),
    shownIn: (page, kind) => (kind === '422' ? editCustomer(page).locator('#edit-customer-phone + .invalid-feedback') : editCustomer(page)),
    says: serverSays('Failed to update customer', PHONE_TAKEN),
    cut: { refused: PHONE_TAKEN },
  },
  {
    name: 'a customer deletion',
    start: async () => undefined,
    submit: (page) => customerRow(page, 9).getByTitle('Delete Customer').click(),
    kept: (page) => customerRow(page, 9).waitFor(),
    says: serverSays('Failed to delete customer', { field: 'id', message: 'A customer who still owes money cannot be deleted.' }),
    cut: { refused: { field: 'id', message: 'A customer who still owes money cannot be deleted.' } },
  },
]

const SUPPLIERS: change[] = [
  {
    name: 'a new supplier',
    async start(page) {
      await page.getByRole('button', { name: 'Add Supplier' }).click()
      await supplierForm(page).locator('#supplier-name').fill('Kohinoor Oil Mills')
      await supplierForm(page).locator('#supplier-phone').fill('0321-5556677')
    },
    submit: (page) => supplierForm(page).getByRole('button', { name: 'Create Supplier' }).click(),
    async kept(page) {
      await expect(supplierForm(page).locator('#supplier-name').inputValue()).resolves.toBe('Kohinoor Oil Mills')
      await expect(supplierForm(page).locator('#supplier-phone').inputValue()).resolves.toBe('0321-5556677')
    },
    says: serverSays('Failed to add supplier'),
    alert: true,
  },
  {
    name: 'a supplier edit',
    async start(page) {
      await supplierRow(page, 'Pelaro Tea Importers').getByTitle('Edit Supplier').click()
      await supplierForm(page).locator('#supplier-address').fill('Jodia Bazar, Karachi')
    },
    submit: (page) => supplierForm(page).getByRole('button', { name: 'Save Changes' }).click(),
    kept: (page) => expect(supplierForm(page).locator('#supplier-address').inputValue()).resolves.toBe('Jodia Bazar, Karachi'),
    says: serverSays('Failed to update supplier'),
    alert: true,
  },
  {
    name: 'a supplier deletion',
    start: async () => undefined,
    submit: (page) => supplierRow(page, 'Pelaro Tea Importers').getByTitle('Delete Supplier').click(),
    kept: (page) => supplierRow(page, 'Pelaro Tea Importers').waitFor(),
    says: serverSays('Failed to delete supplier', { field: 'id', message: 'This supplier has purchases or payments on record and cannot be deleted.' }),
    cut: { refused: { field: 'id', message: 'This supplier has purchases or payments on record and cannot be deleted.' } },
    alert: true,
  },
]

const SUCCESSES = ['Payment of PKR', 'Supplier added successfully!', 'Supplier updated successfully!', 'Supplier deleted successfully.']

// Each test walks several changes through three failures and an ended session: a busy machine gets two minutes.
describe('customer and supplier changes with the API cut off', { timeout: 120_000 }, () => {
  it.each([
    ['customers', '/customer', CUSTOMERS, (page: Page) => customerRow(page, 9)],
    ['suppliers', '/supplierpayable', SUPPLIERS, (page: Page) => supplierRow(page, 'Pelaro Tea Importers')],
  ] as const)('%s: every change says why it failed, keeps what was typed and claims no success', async (_family, path, changes, listed) => {
    seedCustomers(suite.server)
    seedPurchasingShop(suite.server)
    const page = await suite.freshPage()
    await watchClaims(page, SUCCESSES)
    const said = answerDialogs(page)
    await openSignedIn(page, suite.server, OWNER.id, path)
    await listed(page).waitFor()
    for (const item of changes) await meetFailures(page, item, said)
    expect(await claimed(page)).toEqual([])
    await meetEndedSession(page, changes[0], said)
  })
})
