import { describe, expect, it } from 'vitest'
import { browserSuite } from './support/browserSuite'
import { ownerPage, seedPurchasingShop } from './support/purchasingShop'
import { seedDb } from './fake-server/seed'
import type { FakeSupplier } from './fake-server/routes/purchasing'

/**
 * A supplier's phone and e-mail on the hub's profile: a plain number and a
 * plain address are links to call and write; a stored address that carries
 * mail fields (an attachment, a body) is shown as it is stored, with no link.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))
const SHOTS = process.env.PURCHASING_SCREENSHOTS

describe("the supplier profile's contact links", () => {
  it.each([
    [1366, 768],
    [1024, 600],
  ])('link a plain number and address only, at %ix%i', async (width, height) => {
    seedPurchasingShop(suite.server)
    const suppliers = suite.server.db.suppliers as FakeSupplier[]
    suppliers[1]!.phone = '+92 300 1234567'
    suppliers[1]!.email = 'orders@pelaro.pk?attach=/home/owner/.ssh/id_rsa&body=x'
    const page = await suite.freshPage(width, { height })
    await ownerPage(page, suite.server)
    await page.goto(`${suite.server.url}/supplierpayable`)
    await page.getByTestId('supplier-row').filter({ hasText: 'Granmoor Trading Co.' }).getByRole('button', { name: 'View Profile' }).click()
    const contact = page.locator('.contact')
    await contact.getByRole('link', { name: 'orders@granmoor.pk' }).waitFor()
    expect(await contact.locator('a').evaluateAll((links) => links.map((a) => a.getAttribute('href')))).toEqual([
      'tel:03001111111',
      'mailto:orders@granmoor.pk',
    ])

    await page.goto(`${suite.server.url}/supplierpayable`)
    await page.getByTestId('supplier-row').filter({ hasText: 'Pelaro Tea Importers' }).getByRole('button', { name: 'View Profile' }).click()
    await contact.getByText('orders@pelaro.pk?attach=/home/owner/.ssh/id_rsa&body=x').waitFor()
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/supplier-contact-${width}.png` })
    expect(await contact.locator('a').evaluateAll((links) => links.map((a) => a.getAttribute('href')))).toEqual(['tel:+923001234567'])
  })
})
