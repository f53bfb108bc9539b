import type { Page } from 'playwright-core'
import type { FakeServer } from '../fake-server/server'
import type { FakeBranch } from '../fake-server/routes/branches'
import { browserSuite, type BrowserSuite } from './browserSuite'
import { openOrigin, writeSessionOnce } from './pageSessionOnce'

/**
 * Helpers of the main layout's browser tests: a signed-in page, the
 * business's branches, the layout mounted again, and offline sales queued in
 * the interface's own local database.
 */

/** One server and browser for a layout test file (see `browserSuite`). */
export type LayoutSuite = BrowserSuite
export const layoutSuite = browserSuite

/** The replay lock the sync coordinator shares between windows. */
const SYNC_LOCK_KEY = 'qivo_sync_lock'

/**
 * Opens `path` signed in as the seeded user and waits until the frame shows;
 * returns the session's token. With `holdSync`, another window of the
 * application holds the replay lock, so that this page replays nothing until
 * `releaseSync` (what the test queues meanwhile stays where it is).
 */
export async function openSignedIn(
  page: Page,
  server: FakeServer,
  userId: number,
  path: string,
  options: { holdSync?: boolean } = {},
): Promise<string> {
  await openOrigin(page, server)
  const token = await writeSessionOnce(page, server, userId)
  if (options.holdSync) {
    await page.evaluate((key) => localStorage.setItem(key, `${Date.now()}|another-window`), SYNC_LOCK_KEY)
  }
  await page.goto(server.url + path)
  await page.locator('.topbar').waitFor()
  return token
}

/** The other window lets go of the replay lock. */
export async function releaseSync(page: Page): Promise<void> {
  await page.evaluate((key) => localStorage.removeItem(key), SYNC_LOCK_KEY)
}

export function branchOf(id: number, name: string, fields: Partial<FakeBranch> = {}): FakeBranch {
  return { id, business_id: 7, name, code: '', is_primary: false, status: 'active', address: '', city: '', phone: '', ...fields }
}

/** Marlune Mart with its main store and two outlets. */
export function makeMultiBranch(server: FakeServer): void {
  server.db.branches = [
    branchOf(1, 'Tariq Road', { is_primary: true, code: 'MAIN', address: 'Shop 4, Tariq Road', city: 'Karachi' }),
    branchOf(2, 'Clifton Outlet', { code: 'CLF', address: 'Block 5, Clifton', city: 'Karachi' }),
    branchOf(3, 'Gulshan Branch', { city: 'Karachi' }),
  ]
}

/** Moves the router without reloading the page, as a link would. */
export async function routeTo(page: Page, path: string): Promise<void> {
  await page.evaluate((target) => {
    history.pushState({}, '', target)
    dispatchEvent(new PopStateEvent('popstate'))
  }, path)
  await page.waitForURL((url) => url.pathname + url.search === path)
}

/** Leaves the main layout for the welcome screen and comes back through "Resume Work": a second mount. */
export async function remountLayout(page: Page): Promise<void> {
  await routeTo(page, '/welcome')
  await page.getByRole('button', { name: 'Resume Work' }).click()
  await page.locator('.topbar').waitFor()
}

/** Calls an action of one of the page's stores (for states that screens not built yet would set). */
export async function callStore(page: Page, store: string, action: string, ...args: unknown[]): Promise<void> {
  await page.evaluate(
    ([id, name, values]) => {
      const app = (document.querySelector('#app') as unknown as { __vue_app__: any }).__vue_app__
      const instance = app.config.globalProperties.$pinia._s.get(id)
      instance[name](...values)
    },
    [store, action, args] as const,
  )
}

export const BUSINESS_DATABASE = 'QIVO_Store_Biz_7'

/**
 * Queues sales completed offline in the outbox of the business's database,
 * after the interface has created that database in its own layout (open the
 * page with `holdSync`, or the coordinator may replay them at once).
 * Returns their keys.
 */
export async function queueOfflineSales(page: Page, count: number, firstNumber = 1): Promise<string[]> {
  await page.waitForFunction(async (name) => (await indexedDB.databases()).some((d) => d.name === name), BUSINESS_DATABASE)
  return page.evaluate(
    async ([name, howMany, first]) => {
      const db = await new Promise<IDBDatabase>((resolve, reject) => {
        const open = indexedDB.open(name)
        open.onsuccess = () => resolve(open.result)
        open.onerror = () => reject(open.error)
      })
      const keys: string[] = []
      await new Promise<void>((resolve, reject) => {
        const tx = db.transaction('outbox', 'readwrite')
        for (let n = first; n < first + howMany; n++) {
          const key = `5a1e0000-0000-4000-8000-${String(n).padStart(12, '0')}`
          const at = new Date(Date.now() - (100 - n) * 1000).toISOString()
          keys.push(key)
          tx.objectStore('outbox').put({
            idempotency_key: key,
            type: 'sale',
            payload: {
              idempotency_key: key,
              invoice_number: `INV-OFFLINE-${100000 + n}`,
              branch_id: 1,
              total: 250,
              paid_amount: 250,
              payment_method: 'Cash',
              items: [{ product_id: 1, quantity: '1.000', unit_price: 250, discount: 0, total: 250 }],
            },
            business_id: 7,
            branch_id: 1,
            user_id: 701,
            occurred_at: at,
            device_id: 'layout-e2e',
            status: 'PENDING',
            retry_count: 0,
            last_error: null,
            created_at: at,
            synced_at: null,
          })
        }
        tx.oncomplete = () => resolve()
        tx.onerror = () => reject(tx.error)
      })
      db.close()
      return keys
    },
    [BUSINESS_DATABASE, count, firstNumber] as const,
  )
}
