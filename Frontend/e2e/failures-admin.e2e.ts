import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { openSignedIn } from './support/layoutPage'
import { seedDb } from './fake-server/seed'
import { MARLUNE_BUSINESS_ID } from './fake-server/routes/auth'
import type { FakeBranch } from './fake-server/routes/branches'
import {
  NO_REPLY,
  SERVER_ERROR,
  answerDialogs,
  claimed,
  meetEndedSession,
  meetFailures,
  prefixSays,
  serverSays,
  watchClaims,
  type change,
  type refusal,
} from './support/apiCut'

/**
 * The settings page with the API cut off in the middle of each change of
 * staff accounts, branches, the receipt template, the profile and the
 * password: with no reply, a server error and a refusal the screen says why
 * where the user looks (inside a dialog that covers the page), keeps what
 * was typed and claims no success; an ended session returns to the welcome
 * screen, again claiming nothing.
 */

const suite = browserSuite((server) => Object.assign(server.db, seedDb()))
const OWNER_ID = 701

const branch = (id: number, name: string, fields: Partial<FakeBranch> = {}): FakeBranch => ({
  id, business_id: MARLUNE_BUSINESS_ID, name, code: `BR-0${id}`, is_primary: false, status: 'active', address: `${id} Main Boulevard`, city: 'Lahore', phone: '042-35761234', ...fields,
})

const EMAIL_TAKEN: refusal = { field: 'email', message: 'The email has already been taken.' }
const CODE_TAKEN: refusal = { field: 'code', message: 'The code has already been taken.' }
const OWN_ACCOUNT: refusal = { field: 'is_active', message: 'You cannot deactivate your own account.' }
const IN_TRANSIT: refusal = { field: 'status', message: 'There are 1 in-transit transfers for this branch. Receive them first.' }
const WRONG_PASSWORD: refusal = { field: 'current_password', message: 'The current password is incorrect.' }
const PHONE_INVALID: refusal = { field: 'phone', message: 'The phone format is invalid.' }

// After a lost reply a create reads the server's list before it is sent again, and with the API cut that read fails too: no reply comes last.
const CREATE_KINDS = ['500', '422', 'no reply'] as const

const staffForm = (page: Page) => page.locator('#staff-form-dialog')
const staffRow = (page: Page, name: string) => page.getByTestId('staff-row').filter({ hasText: name })
const card = (page: Page, name: string) => page.locator('.branch-card', { hasText: name })
const dialog = (page: Page, id: string) => page.locator(`#${id}`)
const settingsPanel = (page: Page) => page.locator('.profile-view')

const STAFF: change[] = [
  {
    name: 'a new staff account',
    async start(page) {
      await page.getByRole('button', { name: 'ADD USER' }).click()
      await staffForm(page).getByLabel('Full Name').fill('Zoya Malik')
      await staffForm(page).getByLabel('Email Address').fill('zoya@marlune.test')
      await staffForm(page).locator('#staff-password').fill('Counter#Zoya-77')
      await staffForm(page).locator('#staff-confirm').fill('Counter#Zoya-77')
    },
    submit: (page) => page.getByTestId('staff-save').click(),
    async kept(page) {
      await expect(staffForm(page).getByLabel('Full Name').inputValue()).resolves.toBe('Zoya Malik')
      await expect(staffForm(page).getByLabel('Email Address').inputValue()).resolves.toBe('zoya@marlune.test')
      await expect(staffForm(page).locator('#staff-password').inputValue()).resolves.toBe('Counter#Zoya-77')
    },
    says: serverSays('Failed to save user', EMAIL_TAKEN),
    cut: { refused: EMAIL_TAKEN },
    kinds: CREATE_KINDS,
  },
  {
    name: 'a staff account edit',
    async start(page) {
      await staffRow(page, 'Usman Tariq').getByRole('button', { name: 'Edit' }).click()
      await staffForm(page).getByLabel('Full Name').fill('Usman Tariq Butt')
    },
    submit: (page) => page.getByTestId('staff-save').click(),
    kept: (page) => expect(staffForm(page).getByLabel('Full Name').inputValue()).resolves.toBe('Usman Tariq Butt'),
    says: serverSays('Failed to save user', EMAIL_TAKEN),
    cut: { refused: EMAIL_TAKEN },
  },
  {
    name: 'a staff account deactivation',
    start: async () => undefined,
    submit: (page) => staffRow(page, 'Ayesha Khan').getByRole('button', { name: 'Deactivate' }).click(),
    kept: (page) => staffRow(page, 'Ayesha Khan').getByRole('button', { name: 'Deactivate' }).waitFor(),
    says: serverSays('Failed to deactivate user', OWN_ACCOUNT),
    cut: { refused: OWN_ACCOUNT },
  },
]

const BRANCHES: change[] = [
  {
    name: 'a new branch',
    async start(page) {
      await page.getByRole('button', { name: 'Add Branch' }).click()
      await page.getByLabel('Branch Name *').fill('Bahria Outlet')
      await page.getByLabel('Branch Code').fill('BR-05')
    },
    submit: (page) => page.getByRole('button', { name: 'Provision Branch' }).click(),
    async kept(page) {
      await expect(page.getByLabel('Branch Name *').inputValue()).resolves.toBe('Bahria Outlet')
      await expect(page.getByLabel('Branch Code').inputValue()).resolves.toBe('BR-05')
    },
    says: prefixSays('Failed to provision branch: ', CODE_TAKEN),
    // The page's own message lies under the dialog's backdrop: the reason must stand in the dialog.
    shownIn: (page) => dialog(page, 'provisionDialog'),
    cut: { refused: CODE_TAKEN },
    kinds: CREATE_KINDS,
  },
  {
    name: 'an activation',
    start: async () => undefined,
    submit: (page) => card(page, 'DHA Kiosk').getByRole('button', { name: 'Activate' }).click(),
    kept: (page) => card(page, 'DHA Kiosk').getByText('INACTIVE').waitFor(),
    says: prefixSays('Activation failed: '),
  },
  {
    name: 'a deactivation',
    async start(page) {
      await card(page, 'Gulberg Outlet').getByRole('button', { name: 'Deactivate branch' }).click()
    },
    submit: (page) => dialog(page, 'deactivateDialog').getByRole('button', { name: 'Confirm Deactivation' }).click(),
    async kept(page) {
      await card(page, 'Gulberg Outlet').getByText('ACTIVE', { exact: true }).waitFor()
    },
    says: (kind) => (kind === 'no reply' ? NO_REPLY : kind === '500' ? SERVER_ERROR : IN_TRANSIT.message),
    shownIn: (page) => page.getByTestId('deactivation-refusal'),
    cut: { refused: IN_TRANSIT },
  },
  {
    name: 'a purge',
    start: (page) => card(page, 'DHA Kiosk').getByRole('button', { name: 'Purge' }).click(),
    submit: (page) => dialog(page, 'purgeDialog').getByRole('button', { name: 'Purge Branch' }).click(),
    kept: (page) => card(page, 'DHA Kiosk').waitFor(),
    says: prefixSays('Purge failed: '),
    shownIn: (page) => dialog(page, 'purgeDialog'),
  },
]

const SETTINGS: change[] = [
  {
    name: 'the receipt template',
    async start(page) {
      await page.goto(`${suite.server.url}/settings?tab=receipts`)
      await page.getByLabel('Store Phone Number').fill('021 3256 7788')
    },
    submit: (page) => page.getByRole('button', { name: 'Save Settings' }).click(),
    kept: (page) => expect(page.getByLabel('Store Phone Number').inputValue()).resolves.toBe('021 3256 7788'),
    says: serverSays('Failed to save settings', PHONE_INVALID),
    cut: { refused: PHONE_INVALID, methods: ['POST'] },
  },
  {
    name: 'the profile',
    async start(page) {
      await page.goto(`${suite.server.url}/settings?tab=profile`)
      await page.getByLabel('Phone Number').fill('0333-4445556')
    },
    submit: (page) => page.getByRole('button', { name: 'Save Profile Changes' }).click(),
    kept: (page) => expect(page.getByLabel('Phone Number').inputValue()).resolves.toBe('0333-4445556'),
    says: serverSays('Failed to update profile', PHONE_INVALID),
    shownIn: settingsPanel,
    cut: { refused: PHONE_INVALID },
  },
  {
    name: 'the password',
    async start(page) {
      await page.goto(`${suite.server.url}/settings?tab=account-security`)
      await page.getByLabel('Current Password', { exact: true }).fill('Marlune#2026')
      await page.getByLabel('New Password', { exact: true }).fill('Clifton2026')
      await page.getByLabel('Confirm New Password', { exact: true }).fill('Clifton2026')
    },
    submit: (page) => page.getByRole('button', { name: 'Update Password' }).click(),
    async kept(page) {
      await expect(page.getByLabel('Current Password', { exact: true }).inputValue()).resolves.toBe('Marlune#2026')
      await expect(page.getByLabel('New Password', { exact: true }).inputValue()).resolves.toBe('Clifton2026')
    },
    // No reply is not a wrong password: the sentence that guesses so is left out.
    says: serverSays('Failed to change password', WRONG_PASSWORD),
    shownIn: settingsPanel,
    cut: { refused: WRONG_PASSWORD },
  },
]

const SUCCESSES = [
  'created successfully!',
  'updated successfully!',
  'deactivated.',
  'provisioned in staged inactive mode',
  'activated successfully.',
  'safely deactivated',
  'purged successfully',
  'template settings saved successfully!',
  'Profile information updated successfully!',
  'Password changed successfully!',
]

// Each test walks several changes through three failures and an ended session: a busy machine gets two minutes.
describe('settings changes with the API cut off', { timeout: 120_000 }, () => {
  it.each([
    ['staff accounts', STAFF],
    ['branches', BRANCHES],
    ['receipt template, profile and password', SETTINGS],
  ] as const)('%s: every change says why it failed, keeps what was typed and claims no success', async (family, changes) => {
    suite.server.db.branches = [branch(1, 'Main Store', { is_primary: true }), branch(2, 'Gulberg Outlet'), branch(3, 'DHA Kiosk', { status: 'inactive' })]
    const page = await suite.freshPage()
    await watchClaims(page, SUCCESSES)
    const said = answerDialogs(page)
    await openSignedIn(page, suite.server, OWNER_ID, '/settings?tab=users')
    await staffRow(page, 'Ayesha Khan').waitFor()
    if (family === 'branches') {
      await page.getByRole('link', { name: 'Branches', exact: true }).click()
      await card(page, 'DHA Kiosk').waitFor()
    }
    for (const item of changes) await meetFailures(page, item, said)
    expect(await claimed(page)).toEqual([])
    await meetEndedSession(page, changes[0], said)
  })
})
