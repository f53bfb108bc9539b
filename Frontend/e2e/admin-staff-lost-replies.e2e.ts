import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { browserSuite } from './support/browserSuite'
import { storeSession } from './support/pageSession'
import { defaultBranches } from './fake-server/routes/branches'
import { seedUsers } from './fake-server/routes/auth'
import { CHECK_FAILED, NOT_RECORDED, outcomeNotice } from './support/lostReplies'

/**
 * A new staff account against a server that loses replies. The server keeps
 * e-mails unique, so an account sent again after its reply was lost would be
 * refused as taken: created with its reply cut, it is found in the staff
 * list and shown created, once; one the server never got is said so and the
 * form kept; with the list unreadable too, the screen says so and sends
 * nothing until the list can be read.
 */

const OWNER = seedUsers().find((u) => u.role === 'Business Owner')!
const PASSWORD = 'Counter#Zoya-77'
const SHOTS = process.env.ADMIN_SCREENSHOTS
const CREATED = 'Staff user "Zoya Malik" created successfully!'

const suite = browserSuite((server) => {
  server.db.users = seedUsers()
  server.db.branches = defaultBranches()
})

const dialog = (page: Page) => page.locator('#staff-form-dialog')
const row = (page: Page, text: string) => page.getByTestId('staff-row').filter({ hasText: text })
const zoyas = () => suite.server.db.users.filter((u) => u.email === 'zoya@marlune.test')

/** The directory with the create form filled in for Zoya Malik, a salesperson. */
async function fillNewAccount(width = 1366, height = 768): Promise<Page> {
  const page = await suite.freshPage(width, { height })
  page.setDefaultTimeout(15_000)
  await storeSession(page.context(), suite.server, OWNER)
  await page.goto(suite.server.url + '/settings?tab=users')
  await row(page, 'Ayesha Khan').waitFor()
  await page.getByRole('button', { name: 'ADD USER' }).click()
  await dialog(page).getByLabel('Full Name').fill('Zoya Malik')
  await dialog(page).getByLabel('Email Address').fill('zoya@marlune.test')
  await dialog(page).locator('#staff-password').fill(PASSWORD)
  await dialog(page).locator('#staff-confirm').fill(PASSWORD)
  return page
}

async function keptAsTyped(page: Page): Promise<void> {
  await expect.poll(() => dialog(page).getByLabel('Full Name').inputValue()).toBe('Zoya Malik')
  await expect.poll(() => dialog(page).getByLabel('Email Address').inputValue()).toBe('zoya@marlune.test')
  await expect.poll(() => dialog(page).locator('#staff-password').inputValue()).toBe(PASSWORD)
}

describe('a new staff account whose reply is lost', () => {
  it.each([
    [1366, 768],
    [1024, 600],
  ])('is found in the staff list once the server saved it, shown created and listed, and never created twice (%i px)', async (width, height) => {
    const page = await fillNewAccount(width, height)
    suite.server.fault('POST', '/users', { kind: 'commit-then-cut' })
    await page.getByTestId('staff-save').dblclick()
    await page.getByText(CREATED, { exact: true }).first().waitFor()
    await dialog(page).waitFor({ state: 'detached' })
    await row(page, 'zoya@marlune.test').waitFor()
    expect(zoyas()).toHaveLength(1)
    expect(suite.server.requestsTo('POST', '/users')).toHaveLength(1)
    expect(await page.getByText('The email has already been taken.').count()).toBe(0)
  })

  it('says an account the server never got was not recorded, keeps the form, and creates it on the next press', async () => {
    const page = await fillNewAccount(1024, 600)
    suite.server.fault('POST', '/users', { kind: 'fail-before', status: 503, body: { message: 'Service Unavailable' } })
    await page.getByTestId('staff-save').click()
    await outcomeNotice(dialog(page)).filter({ hasText: NOT_RECORDED }).waitFor()
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/staff-not-recorded-1024.png` })
    await keptAsTyped(page)
    expect(zoyas()).toEqual([])
    await page.getByTestId('staff-save').click()
    await page.getByText(CREATED, { exact: true }).first().waitFor()
    await row(page, 'zoya@marlune.test').waitFor()
    expect(zoyas()).toHaveLength(1)
  })

  it('with the list unreadable too, says so beside the failure, sends nothing, and finds the account once the list reads', async () => {
    const page = await fillNewAccount()
    suite.server.fault('POST', '/users', { kind: 'commit-then-cut' })
    suite.server.fault('GET', '/users', { kind: 'fail-before', status: 500 }, 2)
    await page.getByTestId('staff-save').click()
    await page.getByText('Failed to save user: the server did not reply. Check the connection and try again.').first().waitFor()
    await outcomeNotice(dialog(page)).filter({ hasText: CHECK_FAILED }).waitFor()
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/staff-check-failed-1366.png` })
    await keptAsTyped(page)
    // Still unreadable: looked for again, nothing sent.
    await page.getByTestId('staff-save').click()
    await expect.poll(() => suite.server.requestsTo('GET', '/users').filter((r) => r.status === 500).length).toBe(2)
    await outcomeNotice(dialog(page)).filter({ hasText: CHECK_FAILED }).waitFor()
    expect(suite.server.requestsTo('POST', '/users')).toHaveLength(1)
    await page.getByTestId('staff-save').click()
    await page.getByText(CREATED, { exact: true }).first().waitFor()
    await row(page, 'zoya@marlune.test').waitFor()
    expect(zoyas()).toHaveLength(1)
    expect(suite.server.requestsTo('POST', '/users')).toHaveLength(1)
  })
})
