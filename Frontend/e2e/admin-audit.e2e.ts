import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { storeSession } from './support/pageSession'
import { seedUsers } from './fake-server/routes/auth'
import { fakeAuditEntry, seedAuditLogs, type FakeAuditLog } from './fake-server/routes/auditLogs'

// Both audit viewers against the fake server: paging through the server,
// filters sent as query keys, and an entry inspected with its secrets
// redacted and its markup shown as text.

const OWNER = seedUsers().find((u) => u.role === 'Business Owner')!
const suite = browserSuite((server) => (server.db.audit_logs = seedAuditLogs()))

/** 45 entries a minute apart on 1 March (Karachi), alternating between two categories, then one with secrets and markup. */
function seedTrail(): void {
  const trail: FakeAuditLog[] = Array.from({ length: 45 }, (_, i) =>
    fakeAuditEntry(100 + i, new Date(Date.UTC(2026, 2, 1, 6, i)).toISOString(), {
      description: `Stock count ${i + 1} adjusted`,
      log_name: i % 2 ? 'inventory' : 'settings',
      event: i % 2 ? 'updated' : 'settings_updated',
    }),
  )
  trail.push(
    fakeAuditEntry(200, '2026-03-05T07:00:00.000Z', {
      event: 'settings_updated',
      description: 'Receipt footer and payment gateway changed',
      subject_type: 'App\\Models\\Setting',
      subject_id: 3,
      old: { receipt_footer: 'Thank you!' },
      new: { receipt_footer: '<b onmouseover="alert(1)">Shukriya</b>', gateway: { merchant_id: 'M-88', api_key: 'sk_live_9f2' } },
      properties: { ip: '10.0.0.7', password: 'should-never-show' },
    }),
  )
  suite.server.db.audit_logs = trail
}

async function open(tab: string): Promise<Page> {
  const page = await suite.freshPage()
  await storeSession(page.context(), suite.server, OWNER)
  await page.goto(`${suite.server.url}/settings?tab=${tab}`)
  return page
}

const lastQuery = () => Object.fromEntries(new URLSearchParams(suite.server.requestsTo('GET', '/audit-logs').at(-1)!.query))
const footer = (page: Page) => page.locator('.data-pager')

describe('the security and audit centre', () => {
  it('pages and filters through the server and inspects an entry as text, with its secrets redacted', async () => {
    seedTrail()
    const page = await open('security')
    const rows = page.getByTestId('audit-row')
    await rows.first().waitFor()
    await expect.poll(() => rows.count()).toBe(20)
    await footer(page).getByText('Showing 20 of 46 events').waitFor()
    await expect.poll(() => page.locator('.stat-card-value').allInnerTexts()).toEqual(['46', 'Page 1 of 3', '20', 'Protected'])

    // The newest entry first: inspect it.
    await rows.first().click()
    const inspector = page.getByTestId('event-inspector')
    await inspector.getByText('Event #200').waitFor()
    const after = await inspector.getByTestId('inspector-new').innerText()
    expect(after).toContain('<b onmouseover=\\"alert(1)\\">Shukriya</b>')
    expect(after).toContain('"api_key": "[redacted]"')
    expect(after).not.toContain('sk_live_9f2')
    await expect.poll(() => inspector.getByTestId('inspector-properties').innerText()).not.toContain('should-never-show')
    await expect.poll(() => inspector.locator('b').count()).toBe(0)

    await footer(page).getByRole('button', { name: 'Next' }).click()
    await footer(page).getByText('Page 2 of 3').waitFor()
    expect(lastQuery()).toEqual({ page: '2', per_page: '20' })
    await footer(page).getByRole('button', { name: 'Next' }).click()
    await footer(page).getByText('Showing 6 of 46 events').waitFor()
    await expect.poll(() => footer(page).getByRole('button', { name: 'Next' }).isDisabled()).toBe(true)
    // The selection stays across pages.
    await inspector.getByText('Event #200').waitFor()

    await page.getByLabel('Category', { exact: true }).selectOption('inventory')
    await footer(page).getByText('Showing 20 of 22 events').waitFor()
    expect(lastQuery()).toEqual({ page: '1', per_page: '20', log_name: 'inventory' })
    await page.getByPlaceholder('Search description...').fill('count 4')
    await page.getByPlaceholder('Search description...').press('Enter')
    await footer(page).getByText('Showing 4 of 4 events').waitFor()
    expect(lastQuery()).toEqual({ page: '1', per_page: '20', log_name: 'inventory', search: 'count 4' })
    await expect.poll(() => rows.allInnerTexts()).toEqual([
      expect.stringContaining('Stock count 44 adjusted'),
      expect.stringContaining('Stock count 42 adjusted'),
      expect.stringContaining('Stock count 40 adjusted'),
      expect.stringContaining('Stock count 4 adjusted'),
    ])

    await page.getByLabel('Event', { exact: true }).selectOption('deleted')
    await page.getByText('No Audit Events Found').waitFor()
    await page.getByRole('button', { name: 'Reset Filters' }).click()
    await footer(page).getByText('Showing 20 of 46 events').waitFor()
    expect(lastQuery()).toEqual({ page: '1', per_page: '20' })
  })
})

describe('the users audit trail', () => {
  it('pages by the top-level envelope and filters by event and local day', async () => {
    seedTrail()
    const page = await open('users')
    await page.getByRole('tab', { name: 'Audit Trail' }).click()
    const rows = page.getByTestId('audit-trail-row')
    await rows.first().waitFor()
    await footer(page).getByText('Showing 1 to 20 of 46 logs').waitFor()
    await footer(page).getByRole('button', { name: 'Next' }).click()
    await footer(page).getByRole('button', { name: 'Next' }).click()
    await footer(page).getByText('Showing 41 to 46 of 46 logs').waitFor()

    await page.getByLabel('From Date').fill('2026-03-05')
    await footer(page).getByText('Showing 1 to 1 of 1 logs').waitFor()
    expect(lastQuery()).toEqual({ page: '1', per_page: '20', from_date: '2026-03-05' })
    await rows.first().getByText('Setting #3').waitFor()

    // Back to the directory and again: the trail is kept, not reloaded.
    const loads = suite.server.requestsTo('GET', '/audit-logs').length
    await page.getByRole('tab', { name: 'User Directory' }).click()
    await page.getByTestId('staff-row').first().waitFor()
    await page.getByRole('tab', { name: 'Audit Trail' }).click()
    await rows.first().getByText('Setting #3').waitFor()
    expect(suite.server.requestsTo('GET', '/audit-logs')).toHaveLength(loads)

    await page.getByRole('button', { name: 'Reset', exact: true }).click()
    await footer(page).getByText('Showing 1 to 20 of 46 logs').waitFor()
  })
})
