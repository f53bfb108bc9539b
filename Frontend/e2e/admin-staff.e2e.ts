import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { settled } from './support/settled'
import { storeSession } from './support/pageSession'
import { defaultBranches, type FakeBranch } from './fake-server/routes/branches'
import { seedUsers } from './fake-server/routes/auth'
import type { FakeServer } from './fake-server/server'

// The staff directory against the fake server: creating, editing,
// deactivating and reactivating a staff account, and that account signing in
// (or refused while deactivated) in a window of its own.

const OWNER = seedUsers().find((u) => u.role === 'Business Owner')!
const PASSWORD = 'Counter#Zoya-77'

function twoBranches(server: FakeServer): void {
  server.db.branches = [...defaultBranches(), { ...defaultBranches()[0], id: 2, name: 'Gulshan Branch', code: 'GUL', is_primary: false }] satisfies FakeBranch[]
}
const suite = browserSuite((server) => {
  server.db.users = seedUsers()
  server.db.branches = defaultBranches()
})

async function openUsers(): Promise<Page> {
  const page = await suite.freshPage()
  await storeSession(page.context(), suite.server, OWNER)
  await page.goto(suite.server.url + '/settings?tab=users')
  await page.locator('[data-testid="staff-row"]').first().waitFor()
  return page
}

const dialog = (page: Page) => page.locator('#staff-form-dialog')
const row = (page: Page, text: string) => page.locator('[data-testid="staff-row"]', { hasText: text })
const toast = (page: Page, text: string) => page.getByText(text, { exact: true }).first().waitFor()
const zoya = () => suite.server.db.users.find((u) => u.email === 'zoya@marlune.test')

/** Signs in through the login screen in a browser context of its own; the path it lands on, or the message shown. */
async function signInAs(email: string, password: string): Promise<Page> {
  const page = await suite.freshPage()
  await page.goto(suite.server.url + '/login')
  await page.getByLabel('Email or Phone Number').fill(email)
  await page.getByLabel('Password', { exact: true }).fill(password)
  await page.getByRole('button', { name: 'Sign In' }).click()
  return page
}

/** What a barcode scanner sends: digits typed fast, then Enter, wherever the focus is. */
async function scan(page: Page): Promise<void> {
  await page.keyboard.type('8964001234567', { delay: 5 })
  await page.keyboard.press('Enter')
}

describe('staff accounts against the server', () => {
  it('creates a salesperson of a branch, keeps what was typed through a refusal, and that person signs in', async () => {
    twoBranches(suite.server)
    const page = await openUsers()
    await expect.poll(() => page.getByRole('columnheader', { name: 'Branch' }).count()).toBe(1)

    await page.getByRole('button', { name: 'ADD USER' }).click()
    await dialog(page).getByText('Create Staff User').waitFor()
    await dialog(page).getByLabel('Full Name').fill('Zoya Malik')
    await dialog(page).getByLabel('Email Address').fill('owner@marlune.test')
    await dialog(page).getByLabel('Assigned Branch').selectOption({ label: 'Gulshan Branch' })
    await dialog(page).locator('#staff-password').fill(PASSWORD)
    await dialog(page).locator('#staff-confirm').fill(PASSWORD)
    await expect.poll(() => dialog(page).locator('#staff-password').getAttribute('autocomplete')).toBe('new-password')

    // A seven-character password is refused here, before any request.
    await dialog(page).locator('#staff-password').fill('Short#7')
    await page.getByTestId('staff-save').click()
    await toast(page, 'Password must be at least 8 characters.')
    expect(suite.server.requestsTo('POST', '/users')).toEqual([])

    // The server refuses the taken address: the dialog stays with everything typed.
    await dialog(page).locator('#staff-password').fill(PASSWORD)
    await page.getByTestId('staff-save').click()
    await toast(page, 'The email has already been taken.')
    await expect.poll(() => dialog(page).getByLabel('Full Name').inputValue()).toBe('Zoya Malik')
    await expect.poll(() => dialog(page).locator('#staff-password').inputValue()).toBe(PASSWORD)

    await dialog(page).getByLabel('Email Address').fill('zoya@marlune.test')
    await page.getByTestId('staff-save').click()
    await toast(page, 'Staff user "Zoya Malik" created successfully!')
    await dialog(page).waitFor({ state: 'detached' })
    await row(page, 'Zoya Malik').getByText('Gulshan Branch').waitFor()
    const posted = suite.server.requestsTo('POST', '/users')
    expect(posted.at(-1)!.body).toEqual({ name: 'Zoya Malik', email: 'zoya@marlune.test', role: 'Salesperson', branch_id: 2, password: PASSWORD, password_confirmation: PASSWORD })
    expect(zoya()).toMatchObject({ role: 'Salesperson', branch_id: 2, is_active: true })

    // Opened again, the form holds no password.
    await page.getByRole('button', { name: 'ADD USER' }).click()
    await expect.poll(() => dialog(page).locator('#staff-password').inputValue()).toBe('')
    await dialog(page).getByRole('button', { name: 'Cancel' }).click()
    await dialog(page).waitFor({ state: 'detached' })
    await scan(page)
    await settled(page, suite.server)
    await expect.poll(() => dialog(page).count()).toBe(0)
    expect(suite.server.requestsTo('POST', '/users')).toHaveLength(2)

    const counter = await signInAs('zoya@marlune.test', PASSWORD)
    await counter.waitForURL((url) => url.pathname === '/POS')
  })

  it('edits without touching the password, deactivates (sign-in refused) and reactivates (sign-in accepted)', async () => {
    suite.server.db.users.push({ ...seedUsers()[2], id: 910, name: 'Zoya Malik', email: 'zoya@marlune.test', password: PASSWORD, is_active: true })
    const page = await openUsers()
    await expect.poll(() => page.getByRole('columnheader', { name: 'Branch' }).count()).toBe(0)
    await expect.poll(() => page.locator('.stat-card').allInnerTexts()).toEqual([expect.stringContaining('6'), expect.stringContaining('6'), expect.stringContaining('0'), expect.stringContaining('5 Roles')])

    await row(page, 'Zoya Malik').getByRole('button', { name: 'Edit' }).click()
    await dialog(page).getByText('Update account details and role assignment').waitFor()
    await dialog(page).getByLabel('Full Name').fill('Zoya Malik Khan')
    await page.getByTestId('staff-save').click()
    await toast(page, 'User "Zoya Malik Khan" updated successfully!')
    expect(suite.server.requestsTo('PUT', '/users/910')[0].body).toEqual({ name: 'Zoya Malik Khan', email: 'zoya@marlune.test', role: 'Salesperson', branch_id: 1 })
    expect(zoya()!.password).toBe(PASSWORD)

    page.once('dialog', (prompt) => void prompt.dismiss())
    await row(page, 'Zoya Malik Khan').getByRole('button', { name: 'Deactivate' }).click()
    await settled(page, suite.server)
    expect(suite.server.requestsTo('POST', '/users/910/status')).toEqual([])
    // What the question said is checked outside the listener, where a mismatch fails the test.
    const asked: string[] = []
    page.once('dialog', (prompt) => {
      asked.push(prompt.message())
      void prompt.accept()
    })
    await row(page, 'Zoya Malik Khan').getByRole('button', { name: 'Deactivate' }).click()
    await toast(page, 'User "Zoya Malik Khan" deactivated.')
    expect(asked).toEqual(['Are you sure you want to deactivate user account "Zoya Malik Khan"?'])
    await row(page, 'Zoya Malik Khan').getByText('Inactive').waitFor()
    await page.getByLabel('Status').selectOption('Inactive')
    await expect.poll(() => page.locator('[data-testid="staff-row"]').count()).toBe(1)
    await scan(page)
    await settled(page, suite.server)
    expect(suite.server.requestsTo('POST', '/users/910/status')).toHaveLength(1)

    const refused = await signInAs('zoya@marlune.test', PASSWORD)
    await refused.getByText('This account has been deactivated. Please contact the business owner.').waitFor()
    expect(new URL(refused.url()).pathname).toBe('/login')

    page.once('dialog', (prompt) => void prompt.accept())
    await row(page, 'Zoya Malik Khan').getByRole('button', { name: 'Activate' }).click()
    await toast(page, 'User "Zoya Malik Khan" activated.')
    expect(suite.server.requestsTo('POST', '/users/910/status').map((r) => r.body)).toEqual([{ is_active: false }, { is_active: true }])

    const counter = await signInAs('zoya@marlune.test', PASSWORD)
    await counter.waitForURL((url) => url.pathname === '/POS')
  })
})
