import { describe, expect, it } from 'vitest'
import type { Page } from 'playwright-core'
import { decodeDocument } from '../demo/documentCodec'
import type { demo_state } from '../demo/records'
import { defaultBranches } from './fake-server/routes/branches'
import { callStore, layoutSuite, makeMultiBranch, openSignedIn, queueOfflineSales, releaseSync, remountLayout } from './support/layoutPage'
import { holdReply } from './support/heldReply'
import { settled } from './support/settled'

// The demo and preview banners and the sync badge in Chromium: the demo
// banner against the sandbox in the page, the preview banner and the badge
// against the fake server and the interface's own local database.

const OWNER = 701

const suite = layoutSuite((server) => {
  server.db.branches = defaultBranches()
})

async function startDemo(page: Page, type: 'Single' | 'Multi'): Promise<void> {
  await page.goto(suite.server.url + '/welcome')
  await page.getByRole('button', { name: 'Try Demo' }).click()
  await page.getByRole('button', { name: `Launch ${type}-Store Demo →` }).click()
  await page.waitForURL((url) => url.pathname === '/dashboard')
  await page.getByTestId('demo-banner').waitFor()
}

const demoFlag = (page: Page) => page.evaluate(() => localStorage.getItem('qivo_demo_mode'))
const banner = (page: Page) => page.getByTestId('demo-banner')

describe('demo banner', () => {
  it('switches the multi-store demo to the single-store demo on the same page', async () => {
    const page = await suite.freshPage()
    await startDemo(page, 'Multi')
    await expect.poll(() => banner(page).innerText()).toContain('Multi-Store Demo (3 Branches)')
    await page.evaluate(() => ((window as unknown as { beforeReload: boolean }).beforeReload = true))

    await banner(page).getByRole('button', { name: 'Single-Store' }).click()
    await page.waitForFunction(() => !(window as unknown as { beforeReload?: boolean }).beforeReload)
    await banner(page).getByText('Single-Store Demo (Independent Shop)').waitFor()
    expect(new URL(page.url()).pathname).toBe('/dashboard')
    await expect.poll(() => demoFlag(page)).toBe('single')
    await expect.poll(() => banner(page).getByRole('button', { name: 'Multi-Store' }).getAttribute('title')).toBe('Switch to Multi-Store Demo')
  })

  it('resets the sandbox only when confirmed, and comes back with fresh sample data on the same page', async () => {
    const page = await suite.freshPage()
    await startDemo(page, 'Single')
    await page.getByTestId('main-menu').getByText('Sales History').click()
    await page.waitForURL((url) => url.pathname === '/sales')
    // The user's changes, as the sandbox would have stored them.
    const key = 'QIVO_Store_Biz_demo_single'
    await page.waitForFunction((name) => localStorage.getItem(name) !== null, key)
    const stored = decodeDocument((await page.evaluate((name) => localStorage.getItem(name), key))!) as demo_state
    const changed = JSON.stringify({ ...stored, business_name: 'Changed During The Demo' })
    await page.evaluate(([name, text]) => {
      localStorage.setItem(name, text)
      ;(window as unknown as { beforeReload: boolean }).beforeReload = true
    }, [key, changed] as const)

    const questions: string[] = []
    page.once('dialog', (dialog) => {
      questions.push(dialog.message())
      void dialog.dismiss()
    })
    await banner(page).getByRole('button', { name: 'Reset Demo' }).click()
    expect(questions).toEqual([
      'Reset demonstration sandbox to pristine sample records? Any actions made during this demo session will be reset.',
    ])
    await settled(page)
    await expect.poll(() => page.evaluate(() => (window as unknown as { beforeReload?: boolean }).beforeReload)).toBe(true)
    await expect.poll(() => page.evaluate((name) => localStorage.getItem(name), key)).toBe(changed)

    page.once('dialog', (dialog) => void dialog.accept())
    await banner(page).getByRole('button', { name: 'Reset Demo' }).click()
    await page.waitForFunction(() => !(window as unknown as { beforeReload?: boolean }).beforeReload)
    await banner(page).waitFor()
    expect(new URL(page.url()).pathname).toBe('/sales')
    await expect.poll(() => demoFlag(page)).toBe('single')
    const after = await page.evaluate((name) => localStorage.getItem(name), key)
    if (after !== null) expect((decodeDocument(after) as demo_state).business_name).not.toBe('Changed During The Demo')
  })

  it.each([
    ['Exit Demo', '/welcome'],
    ['Create My Business', '/register'],
  ])('"%s" ends the demo on %s', async (button, path) => {
    const page = await suite.freshPage()
    await startDemo(page, 'Multi')
    await banner(page).getByRole('button', { name: button }).click()
    await page.waitForURL((url) => url.pathname === path)
    await expect.poll(() => demoFlag(page)).toBeNull()
    await expect.poll(() => banner(page).count()).toBe(0)
  })

  it('at 768 px its buttons show icons only, named by their titles', async () => {
    const page = await suite.freshPage(768)
    await startDemo(page, 'Single')
    await expect.poll(() => banner(page).locator('.button-label').first().isVisible()).toBe(false)
    await expect.poll(() => banner(page).getByRole('button', { name: 'Switch to Multi-Store Demo' }).isVisible()).toBe(true)
    await expect.poll(() => banner(page).getByText('Fictional data sandbox.').isVisible()).toBe(false)
  })
})

describe('view-as banner', () => {
  const previewBanner = (page: Page) => page.getByTestId('view-as-banner')
  /** Mounts the layout again and gives the preview and branch headers of the branch list it fetched. */
  async function headersAfterRemount(page: Page) {
    suite.server.requests.length = 0
    await remountLayout(page)
    await expect.poll(() => suite.server.requestsTo('GET', '/branches').length).toBeGreaterThan(0)
    const sent = suite.server.requestsTo('GET', '/branches').at(-1)!.headers
    return [sent['x-view-as-role'], sent['x-view-as-active'], sent['x-branch-id']]
  }

  async function ownerOnBranch1(page: Page): Promise<void> {
    makeMultiBranch(suite.server)
    await openSignedIn(page, suite.server, OWNER, '/')
    await page.getByTitle('Switch Active Store').click()
    await page.getByRole('listbox', { name: 'Select Store / Branch' }).getByRole('option', { name: /Main Store/ }).click()
  }

  it('shows the preview and ends it; the branch header is the one from before the preview', async () => {
    const page = await suite.freshPage()
    await ownerOnBranch1(page)
    await callStore(page, 'navigation', 'enterViewAs', 'Salesperson', 2, 'Clifton Outlet')
    await expect.poll(() => previewBanner(page).innerText()).toContain('READ-ONLY PREVIEW')
    await expect.poll(() => previewBanner(page).locator('.preview-line').innerText()).toBe(
      'Viewing Clifton Outlet as Salesperson. All mutations are blocked server-side.',
    )
    expect(await headersAfterRemount(page)).toEqual(['Salesperson', 'true', '2'])

    const exit = holdReply()
    suite.server.override('POST', '/view-as/exit', async () => {
      await exit.held
      return { body: { message: 'Preview ended.' } }
    })
    await previewBanner(page).getByRole('button', { name: 'Exit Preview' }).click()
    await previewBanner(page).getByRole('button', { name: 'Exiting...' }).waitFor()
    await expect.poll(() => previewBanner(page).getByRole('button', { name: 'Exiting...' }).isDisabled()).toBe(true)
    exit.release()
    await previewBanner(page).waitFor({ state: 'detached' })
    expect(suite.server.requestsTo('POST', '/view-as/exit')).toHaveLength(1)
    expect(await headersAfterRemount(page)).toEqual([undefined, undefined, '1'])
  })

  it('a refused exit still ends the preview here, with a console warning', async () => {
    const page = await suite.freshPage()
    const warnings: string[] = []
    page.on('console', (message) => {
      if (message.type() === 'warning') warnings.push(message.text())
    })
    await ownerOnBranch1(page)
    suite.server.override('POST', '/view-as/exit', () => ({ status: 500, body: { message: 'Server Error' } }))
    await callStore(page, 'navigation', 'enterViewAs', 'Accountant', 5, null)
    await expect.poll(() => previewBanner(page).locator('.preview-line').innerText()).toContain('Viewing Branch #5 as Accountant.')
    await previewBanner(page).getByRole('button', { name: 'Exit Preview' }).click()
    await previewBanner(page).waitFor({ state: 'detached' })
    await expect.poll(() => warnings.some((text) => text.startsWith('View-As exit API call completed with notice:'))).toBe(true)
    expect(await headersAfterRemount(page)).toEqual([undefined, undefined, '1'])
  })
})

describe('sync badge', () => {
  const badge = (page: Page) => page.getByTestId('sync-badge')
  const popover = (page: Page) => page.getByRole('dialog', { name: 'Device Sync Status' })
  const syncNow = (page: Page) => popover(page).locator('.sync-now')

  /** What the pill shows: label, colour, count and its colour, title. */
  async function pill(page: Page) {
    const classes = (await badge(page).getAttribute('class')) ?? ''
    const count = badge(page).getByTestId('sync-count')
    return {
      label: await badge(page).locator('.sync-label').innerText(),
      tone: /tone-(\w+)/.exec(classes)?.[1],
      count: (await count.count()) ? [await count.innerText(), /count-(\w+)/.exec((await count.getAttribute('class')) ?? '')?.[1]] : null,
      title: await badge(page).getAttribute('title'),
    }
  }

  const upload = () => suite.server.requestsTo('POST', '/sync/bulk-transactions')

  it('online with nothing queued, then a refused sale needs attention, and still does after a manual retry went through', async () => {
    const page = await suite.freshPage()
    await openSignedIn(page, suite.server, OWNER, '/sales', { holdSync: true })
    await expect.poll(() => pill(page)).toEqual({ label: 'Online', tone: 'green', count: null, title: 'Online (0 pending on this device)' })

    const [refused] = await queueOfflineSales(page, 1)
    suite.server.override('POST', '/sync/bulk-transactions', () => ({
      status: 422,
      body: { error_type: 'STOCK_CONFLICT', failed_item_key: refused, message: 'Only 2 left in stock.', error: 'SYNC_ITEM_REJECTED' },
    }))
    // The layout's next mount starts the coordinator again, and its first cycle uploads the queue.
    await releaseSync(page)
    await remountLayout(page)
    await badge(page).getByText('Needs Attention').waitFor()
    await badge(page).click()
    await expect.poll(() => pill(page)).toEqual({ label: 'Needs Attention', tone: 'red', count: ['1', 'red'], title: 'Needs Attention (1 pending on this device)' })
    await expect.poll(() => popover(page).getByTestId('sync-description').innerText()).toBe('Some transactions require review or network reconnection.')
    await expect.poll(() => popover(page).getByTestId('sync-error').innerText()).toBe('Stock Conflict\nOnly 2 left in stock.')
    await expect.poll(() => popover(page).getByTestId('sync-pending').innerText()).toBe('1')
    expect(upload()).toHaveLength(1)

    // A stock conflict is not sent again; the error clears, but the refused sale still waits for the user.
    suite.server.clearOverrides()
    await syncNow(page).click()
    await expect.poll(() => popover(page).getByTestId('sync-error').count(), { timeout: 10_000 }).toBe(0)
    await expect.poll(() => pill(page)).toEqual({ label: 'Needs Attention', tone: 'red', count: ['1', 'red'], title: 'Needs Attention (1 pending on this device)' })
    await expect.poll(() => popover(page).getByTestId('sync-description').innerText()).toBe('Some transactions require review or network reconnection.')
    await expect.poll(() => popover(page).getByText('Last Synced:').isVisible()).toBe(true)
    expect(upload()).toHaveLength(1)

    // Outside clicks close the popover.
    await page.locator('.page').click()
    await expect.poll(() => popover(page).count()).toBe(0)
  })

  it('shows the upload while it runs, then everything synchronized', async () => {
    const page = await suite.freshPage()
    await openSignedIn(page, suite.server, OWNER, '/sales', { holdSync: true })
    await queueOfflineSales(page, 2)
    const reply = holdReply()
    suite.server.override('POST', '/sync/bulk-transactions', async () => {
      await reply.held
      return { body: { status: 'success' } }
    })
    await releaseSync(page)
    await remountLayout(page)
    await badge(page).click()
    await badge(page).getByText('Syncing...').waitFor()
    expect((await pill(page)).tone).toBe('blue')
    await expect.poll(() => badge(page).locator('.status-dot.pulsing').count()).toBe(1)
    await expect.poll(() => syncNow(page).innerText()).toBe('Syncing...')
    await expect.poll(() => syncNow(page).isDisabled()).toBe(true)
    await expect.poll(() => popover(page).getByTestId('sync-description').innerText()).toBe('Uploading queued transactions for this device...')

    reply.release()
    await badge(page).getByText('Online').waitFor()
    await expect.poll(() => pill(page)).toEqual({ label: 'Online', tone: 'green', count: null, title: 'Online (0 pending on this device)' })
    await expect.poll(() => popover(page).getByTestId('sync-description').innerText()).toBe('All transactions on this device are synchronized with the server.')
    await expect.poll(() => popover(page).innerText()).toMatch(/Last Synced:\s*\d{2}:\d{2}:\d{2}/)
    await expect.poll(() => syncNow(page).isEnabled()).toBe(true)
    expect(upload()[0].body.sales).toHaveLength(2)
  })

  it('a server that demands a newer client: update required, and no way to sync', async () => {
    const page = await suite.freshPage()
    await openSignedIn(page, suite.server, OWNER, '/sales', { holdSync: true })
    await queueOfflineSales(page, 1)
    suite.server.override('POST', '/sync/bulk-transactions', () => ({ status: 426, body: { message: 'Upgrade required.' } }))
    await releaseSync(page)
    await remountLayout(page)
    await badge(page).getByText('Update Required').waitFor()
    await badge(page).click()
    await expect.poll(() => pill(page)).toEqual({ label: 'Update Required', tone: 'purple', count: ['1', 'red'], title: 'Update Required (1 pending on this device)' })
    await expect.poll(() => syncNow(page).innerText()).toBe('App Update Required')
    await expect.poll(() => syncNow(page).isDisabled()).toBe(true)
    await expect.poll(() => popover(page).getByTestId('sync-description').innerText()).toBe('Server requires client update before synchronizing this device queue.')
    await expect.poll(() => popover(page).getByTestId('sync-error').innerText()).toContain('Client Upgrade Required')
  })

  it('offline with two sales saved on the device', async () => {
    const page = await suite.freshPage()
    await openSignedIn(page, suite.server, OWNER, '/sales', { holdSync: true })
    await remountLayout(page) // the welcome screen's code is loaded while there is a connection
    await queueOfflineSales(page, 2)
    await page.context().setOffline(true)
    await remountLayout(page)
    await badge(page).getByText('Offline').waitFor()
    await expect.poll(async () => (await pill(page)).count).toEqual(['2', 'grey'])
    await expect.poll(() => pill(page)).toMatchObject({ label: 'Offline', tone: 'grey', title: 'Offline (2 pending on this device)' })
    await badge(page).click()
    await expect.poll(() => popover(page).getByTestId('sync-description').innerText()).toBe('Counter operating offline. Sales safely saved to this device.')
    await expect.poll(() => popover(page).innerText()).toMatch(/Network Reachability:\s+Offline/)
    await expect.poll(() => syncNow(page).isDisabled()).toBe(true)
    expect(upload()).toHaveLength(0)
  })
})
