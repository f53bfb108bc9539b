import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { startMultiBranchDemo, startSingleStoreDemo } from './support/demoStart'

// The staff, audit, roles and offline sync sections in both demos started
// from the welcome screen with every request to the network cut off: the
// sandbox keeps no staff accounts or audit trail, so the lists are empty and
// a new account is refused with the sandbox's message; the roles matrix
// follows the demo's shape; nothing is ever queued for a server.

const suite = browserSuite()

async function demoPage(start: typeof startSingleStoreDemo): Promise<{ page: Page; sent: string[]; errors: string[] }> {
  const page = await suite.freshPage()
  const sent: string[] = []
  const errors: string[] = []
  page.on('pageerror', (error) => errors.push(error.message))
  await page.route('**/api/v1/**', (route) => {
    sent.push(route.request().url())
    return route.abort('connectionrefused')
  })
  await start(page, suite.server.url)
  // The welcome screen's connection check is its own: what counts is what the sections send.
  sent.length = 0
  return { page, sent, errors }
}

/** Opens a section through the sidebar's Settings group, as a visitor does. */
async function openSection(page: Page, menu: string, heading: string): Promise<void> {
  const link = page.getByRole('link', { name: menu, exact: true })
  if (!(await link.isVisible())) await page.getByRole('button', { name: 'Settings', exact: true }).first().click()
  await link.click()
  await page.getByRole('heading', { name: heading }).waitFor()
}

async function walkSections(page: Page, multi: boolean): Promise<void> {
  await openSection(page, 'User Management', 'User Management')
  await page.getByText('No users found').waitFor()
  await expect.poll(() => page.getByRole('columnheader', { name: 'Branch' }).count()).toBe(multi ? 1 : 0)
  await page.getByRole('button', { name: 'ADD USER' }).click()
  const dialog = page.locator('#staff-form-dialog')
  await dialog.getByLabel('Full Name').fill('Zoya Malik')
  await dialog.getByLabel('Email Address').fill('zoya@demo.test')
  await expect.poll(() => dialog.getByLabel('Assigned Branch').count()).toBe(multi ? 1 : 0)
  await dialog.locator('#staff-password').fill('Counter#Zoya-77')
  await dialog.locator('#staff-confirm').fill('Counter#Zoya-77')
  await page.getByTestId('staff-save').click()
  await page.getByText('This action is not available in Demo mode.').first().waitFor()
  await expect.poll(() => dialog.getByLabel('Full Name').inputValue()).toBe('Zoya Malik')
  await dialog.getByRole('button', { name: 'Cancel' }).click()
  await page.getByRole('tab', { name: 'Audit Trail' }).click()
  await page.getByText('No audit records found').waitFor()

  await openSection(page, 'Audit & Governance', 'Security & Audit Center')
  await page.getByText('No Audit Events Found').waitFor()
  await expect.poll(() => page.getByTestId('audit-denied').count()).toBe(0)
  await expect.poll(() => page.getByLabel('Branch', { exact: true }).count()).toBe(multi ? 1 : 0)

  await openSection(page, 'Roles & Permissions', 'QIVO Retail Management – Role Based Permissions Setup')
  await expect.poll(() => page.getByRole('columnheader').allInnerTexts()).toEqual(
    multi
      ? ['MODULES', expect.stringContaining('BUSINESS OWNER'), expect.stringContaining('BRANCH MANAGER'), expect.stringContaining('SALESPERSON')]
      : ['MODULES', expect.stringContaining('BUSINESS OWNER'), expect.stringContaining('SALESPERSON')],
  )

  await openSection(page, 'Offline Sync', 'Offline & Sync Center')
  await expect.poll(() => page.getByTestId('sync-page-pending').innerText()).toBe('0')
  await expect.poll(() => page.getByTestId('sync-page-now').isDisabled()).toBe(true)
  await page.getByText('Nothing waiting').waitFor()
}

describe('the settings sections in the demos', () => {
  it.each([
    ['single-store', startSingleStoreDemo, false],
    ['multi-branch', startMultiBranchDemo, true],
  ])('%s: each section opens, lists what the sandbox keeps and refuses a new account', async (_name, start, multi) => {
    const { page, sent, errors } = await demoPage(start)
    await walkSections(page, multi)
    expect(sent).toEqual([])
    expect(errors).toEqual([])
  })
})
