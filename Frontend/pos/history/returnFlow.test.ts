import { afterEach, describe, expect, it, vi } from 'vitest'
import { effectScope, type EffectScope } from 'vue'
import { setUpApiServer } from '@/e2e/support/apiServer'
import type { FakeFinancialAccount } from '@/e2e/fake-server/routes/register'
import type { sale } from '@/retail/types'
import { KEY_MODES, keysSent } from '@/e2e/support/lostReplies'
import { NOT_RECORDED_TEXT } from '@/common/onceOnly'
import { decimal } from '@/common/decimal'
import { useSaleReturn, type sale_return_options } from './returnFlow'
import {
  NO_QUANTITY,
  RETURN_DONE,
  balanceUnread,
  payoutUnrecordable,
  refundBlind,
  refundCheckFailed,
  refundUndecided,
  returnCheckFailed,
  returnUndecided,
} from './returnNotices'
import type { account_balance } from './saleReturn'
import { postSaleReturn, settleRefund } from './saleReturnService'

/** A sale return against the fake REST server: what is sent, in which order, and what the screen is told. */

const api = setUpApiServer({ business_id: 1 })

const SALE = {
  id: 31,
  business_id: 1,
  invoice_number: 'INV-00000031',
  status: 'completed',
  customer_id: 5,
  subtotal: 2000,
  discount: 0,
  total: 2200,
  due_amount: 600,
  items: [
    { id: 301, product_id: 1, product_name: 'Tapal Danedar 950g', quantity: 2, unit_price: 500, returned_quantity: 0, product: { allow_fractional: false } },
    { id: 302, product_id: 2, product_name: 'Basmati Rice', quantity: 2, unit_price: 500, returned_quantity: 0, product: { allow_fractional: true } },
  ],
}

function seed(fields: Record<string, unknown> = {}): sale {
  const record = structuredClone({ ...SALE, ...fields })
  api.server.db.sales = [record]
  api.server.db.products = [
    { id: 1, business_id: 1, name: 'Tapal Danedar 950g', stock: 10 },
    { id: 2, business_id: 1, name: 'Basmati Rice', stock: 10 },
  ]
  return structuredClone(record) as sale
}

let scope: EffectScope | null = null
afterEach(() => {
  scope?.stop()
  scope = null
  vi.restoreAllMocks()
})

function flow(options: Partial<sale_return_options> = {}) {
  const told: string[] = []
  const refreshSales = vi.fn(async () => undefined)
  scope = effectScope()
  const f = scope.run(() =>
    useSaleReturn({ refreshSales, alert: (m) => void told.push(m), confirm: () => true, retryDelays: [], ...options }),
  )!
  return { f, told, refreshSales }
}

const posts = () => api.server.requests.filter((r) => r.method === 'POST').map((r) => [r.path, r.body])
const account = (id: number) => (api.server.db.financial_accounts as FakeFinancialAccount[]).find((a) => a.id === id)!

describe('a sale return', () => {
  it('opens on the default cash drawer with the sale\'s lines', async () => {
    const { f } = flow()
    await f.open(seed())
    expect(f.accountId.value).toBe(1)
    expect(f.lines.value.map((l) => [l.sale_item_id, l.max_returnable, l.quantity])).toEqual([[301, 2, 0], [302, 2, 0]])
  })

  it('offsets the khata, pays out the rest from the chosen account, refreshes the list and then says so', async () => {
    const { f, told, refreshSales } = flow()
    await f.open(seed())
    f.lines.value[0].quantity = 2
    f.lines.value[1].quantity = 0
    f.lines.value[0].is_restockable = false
    f.reason.value = 'Damaged pack'
    expect(f.amounts.value).toEqual({ grossReturnValue: 1000, khataOffset: 600, netRefund: 400 })
    await f.submit()

    expect(posts()).toEqual([
      ['/sales/31/returns', { items: [{ sale_item_id: 301, quantity: 2, is_restockable: false, return_reason: 'Damaged pack' }], reason: 'Damaged pack' }],
      ['/sale-returns/1/settle-refund', { financial_account_id: 1, amount: 400 }],
    ])
    expect(told).toEqual([RETURN_DONE])
    expect(refreshSales).toHaveBeenCalledOnce()
    expect(f.target.value).toBeNull()
    expect(account(1).balance).toBe(-400)
    expect((api.server.db.sales as { due_amount: number; status: string }[])[0]).toMatchObject({ due_amount: 0, status: 'partially_returned' })
  })

  it('sends no refund when the khata absorbs the whole value', async () => {
    const { f, told } = flow()
    await f.open(seed({ due_amount: 800 }))
    f.lines.value[1].quantity = 1
    expect(f.amounts.value.netRefund).toBe(0)
    await f.submit()
    expect(posts().map(([path]) => path)).toEqual(['/sales/31/returns'])
    expect(told).toEqual([RETURN_DONE])
  })

  it.each([
    ['no quantity on any line', () => undefined, NO_QUANTITY],
    ['a payout with no account chosen', (f: ReturnType<typeof flow>['f']) => {
      f.lines.value[0].quantity = 2
      f.accountId.value = null
    }, 'Choose the cash drawer or bank account that pays the refund of Rs. 400.'],
  ])('refuses before any request: %s', async (_case, prepare, message) => {
    const { f, told } = flow()
    await f.open(seed())
    prepare(f)
    await f.submit()
    expect(told).toEqual([message])
    expect(posts()).toEqual([])
    expect(f.target.value).not.toBeNull()
  })

  it('refuses a payout when no account could be loaded', async () => {
    api.server.override('GET', '/financial-accounts', () => ({ status: 500, body: { message: 'Server Error' } }))
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    const { f, told } = flow()
    await f.open(seed())
    f.lines.value[0].quantity = 2
    await f.submit()
    expect(told).toEqual(['No cash drawer or bank account could be loaded to pay the refund of Rs. 400. Reload the accounts and try again.'])
    expect(posts()).toEqual([])
    expect(console.error).toHaveBeenCalledWith('Failed to load financial accounts for refund:', expect.stringContaining('500'))
  })

  it('shows the server\'s refusal of the return and keeps everything typed', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    const { f, told } = flow()
    await f.open(seed())
    f.lines.value[0].quantity = 3 // typed above the maximum: the server decides
    f.reason.value = 'Wrong size'
    await f.submit()
    expect(told).toEqual(['Only 2 of Tapal Danedar 950g can still be returned.'])
    expect(posts().map(([path]) => path)).toEqual(['/sales/31/returns'])
    expect([f.lines.value[0].quantity, f.reason.value, f.processing.value]).toEqual([3, 'Wrong size', false])
  })

  it('reads the id of a wrapped reply', async () => {
    api.server.override('POST', '/sales/:id/returns', () => ({ status: 201, body: { message: 'Return recorded', data: { id: 'ret/77' } } }))
    api.server.override('POST', '/sale-returns/:id/settle-refund', () => ({ body: { message: 'ok' } }))
    const { f } = flow()
    await f.open(seed())
    f.lines.value[0].quantity = 2
    await f.submit()
    expect(api.server.requests.at(-1)!.path).toBe('/sale-returns/ret%2F77/settle-refund')
  })
})

describe('a refund that fails after the return was accepted', () => {
  it('keeps the return, says the payout is not recorded, and a retry sends only the refund', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    api.server.override('POST', '/sale-returns/:id/settle-refund', () => ({ status: 422, body: { message: 'The drawer is closed.', errors: { financial_account_id: ['The drawer is closed.'] } } }))
    const { f, told, refreshSales } = flow()
    await f.open(seed())
    f.lines.value[0].quantity = 2
    await f.submit()

    expect(f.unsettled.value).toEqual({ returnId: 1, amount: 400 })
    expect(f.refundError.value).toBe('The drawer is closed.')
    expect(told).toEqual([])
    // The dialog stays for the payout; its table shows the goods back.
    expect(f.lines.value.map((l) => [l.already_returned, l.max_returnable])).toEqual([[2, 0], [0, 2]])
    expect(refreshSales).toHaveBeenCalledOnce() // the list shows the goods back
    expect(f.target.value).not.toBeNull()

    // Another account, and the refund alone.
    api.server.clearOverrides()
    f.accountId.value = 2
    await f.submit()
    expect(posts().map(([path]) => path)).toEqual(['/sales/31/returns', '/sale-returns/1/settle-refund', '/sale-returns/1/settle-refund'])
    expect(api.server.requests.at(-1)!.body).toEqual({ financial_account_id: 2, amount: 400 })
    expect(told).toEqual([RETURN_DONE])
    expect(account(2).balance).toBe(-400)
    expect(api.server.db.sale_returns).toHaveLength(1)
  })

  it('asks before closing with the payout still open', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    api.server.override('POST', '/sale-returns/:id/settle-refund', () => ({ status: 422, body: { message: 'No.' } }))
    const answers = [false, true]
    const asked: string[] = []
    const { f } = flow({ confirm: (m) => (asked.push(m), answers.shift()!) })
    await f.open(seed())
    f.lines.value[0].quantity = 2
    await f.submit()
    expect(f.close()).toBe(false)
    expect(f.target.value).not.toBeNull()
    expect(f.close()).toBe(true)
    expect(asked).toEqual(Array(2).fill('The refund of Rs. 400 for this return is not recorded yet. Close anyway?'))
    expect(f.target.value).toBeNull()
  })

  it('cannot pay out when the reply names no return, and says so', async () => {
    api.server.override('POST', '/sales/:id/returns', () => ({ status: 201, body: { message: 'Return recorded' } }))
    const { f, told, refreshSales } = flow()
    await f.open(seed())
    f.lines.value[0].quantity = 2
    await f.submit()
    expect(posts().map(([path]) => path)).toEqual(['/sales/31/returns'])
    expect(f.unsettled.value).toEqual({ returnId: null, amount: 400 })
    expect(f.refundError.value).toMatch(/did not name the return/)
    expect(told).toEqual([])
    expect(refreshSales).toHaveBeenCalledOnce()
  })
})

describe('a payout whose reply was lost, judged by the balance of the account it is paid from', () => {
  const SETTLE = '/sale-returns/:id/settle-refund'
  const settles = () => api.server.requestsTo('POST', '/sale-returns/1/settle-refund')
  const accountReads = () => api.server.requestsTo('GET', '/financial-accounts').length
  const drawerFound = (now: number, refusal?: string) => ({ amount: 400, account: 'Main Cash Drawer', before: decimal(50000), now: decimal(now), ...(refusal ? { refusal } : {}) })
  const pickerBalance = (f: ReturnType<typeof flow>['f']) => f.accounts.value.find((a) => a.id === 1)?.balance
  const serverError = { why: 'the server replied with error 500', connection: false }
  const NOTHING_LEFT = 'This return has no refund left to pay.'

  /** A return of two packs of tea paying Rs 400 out of a drawer holding Rs 50,000; the accounts were read on opening. */
  async function returning(options: Partial<sale_return_options> = {}) {
    const opened = flow(options)
    Object.assign(account(1), { balance: 50000, current_balance: 50000 })
    await opened.f.open(seed())
    opened.f.lines.value[0].quantity = 2
    return opened
  }

  /** Holds the read of the accounts after the next one until the returned release is called. */
  function holdSecondRead(): () => void {
    let release!: () => void
    api.server.fault('GET', '/financial-accounts', { kind: 'hold', until: Promise.resolve() })
    api.server.fault('GET', '/financial-accounts', { kind: 'hold', until: new Promise<void>((resolve) => (release = resolve)) })
    return () => release()
  }

  /** The server lists the accounts through `shape` from now on. */
  const listAccounts = (shape: (a: FakeFinancialAccount) => Record<string, unknown>) =>
    api.server.override('GET', '/financial-accounts', (_req, db) => ({ body: (db.financial_accounts as FakeFinancialAccount[]).map(shape) }))

  it('paid before its reply was cut: found lower by exactly the refund, said so, and never sent again', async () => {
    api.server.fault('POST', SETTLE, { kind: 'commit-then-cut' })
    const { f, told, refreshSales } = await returning()
    await f.submit()
    expect([f.refundFound.value, f.unsettled.value, f.notice.value, f.refundError.value, told]).toEqual([drawerFound(49600), null, null, '', []])
    // The picker shows the balance just read, and the list behind the dialog shows the goods back.
    expect([pickerBalance(f), refreshSales.mock.calls.length, settles().length]).toEqual([49600, 1, 1])
    await f.retryRefund()
    expect(settles()).toHaveLength(1)
    expect(f.close()).toBe(true) // nothing left open to ask about
  })

  it('not paid: the drawer unchanged says it was not recorded; it is not sent again by itself, and Retry Refund sends it from the same account under the same key', async () => {
    api.server.fault('POST', SETTLE, { kind: 'fail-before', status: 503, body: { message: 'Busy' } })
    const { f, told } = await returning({ retryDelays: [0, 0] })
    await f.submit()
    expect([f.notice.value?.text, f.refundInDoubt.value, f.refundFound.value]).toEqual([NOT_RECORDED_TEXT, false, null])
    // Not recorded as far as the drawer showed then; a gateway that gave up may still see it booked, so it stays with its account.
    expect(f.accountLocked.value).toBe(true)
    // An automatic retry would be due before this turn of the timers.
    await new Promise((resolve) => setTimeout(resolve, 0))
    expect([f.processing.value, settles().length]).toEqual([false, 1])
    f.accountId.value = 2 // as a picker that was not locked would let it
    await f.retryRefund()
    expect(told).toEqual([RETURN_DONE])
    expect(settles().map((r) => r.body.financial_account_id)).toEqual([1, 1])
    const keys = keysSent(api.server, 'POST', '/sale-returns/1/settle-refund')
    expect(keys).toEqual([keys[0], keys[0]])
    expect([account(1).balance, account(2).balance]).toEqual([49600, 0])
  })

  it('a refusal of the first send leaves the account free: nothing was sent without an answer', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    api.server.fault('POST', SETTLE, { kind: 'fail-before', status: 422, body: { message: 'The drawer is closed.' } })
    const { f } = await returning()
    await f.submit()
    expect([f.refundError.value, f.accountLocked.value, f.notice.value]).toEqual(['The drawer is closed.', false, null])
  })

  it('cannot tell when another payment moved the drawer meanwhile: shows both figures and sends nothing more', async () => {
    api.server.fault('POST', SETTLE, { kind: 'commit-then-cut' })
    const { f, told } = await returning()
    const release = holdSecondRead()
    const submitted = f.submit()
    await vi.waitFor(() => expect(settles()).toHaveLength(1))
    account(1).balance -= 1200 // a supplier paid from the drawer by another device
    release()
    await submitted
    const text = refundUndecided(drawerFound(48400))
    expect([f.notice.value?.text, f.refundInDoubt.value, f.refundFound.value, f.accountLocked.value]).toEqual([text, true, null, true])
    expect(text).toContain('Rs. 50,000 before it was sent, Rs. 48,400 now')
    await f.retryRefund()
    expect([f.notice.value?.text, settles().length, told, pickerBalance(f)]).toEqual([text, 1, [], 48400])
  })

  it('shows the figures exactly: a drawer a fraction of a paisa off the refund is shown so, not rounded to look like it', async () => {
    api.server.fault('POST', SETTLE, { kind: 'commit-then-cut' })
    const { f } = await returning()
    account(1).balance = 50235
    const release = holdSecondRead()
    const submitted = f.submit()
    await vi.waitFor(() => expect(settles()).toHaveLength(1))
    account(1).balance = 49835.004 // 400 out, and 0.004 in from elsewhere
    release()
    await submitted
    expect(f.notice.value?.text).toContain('the balance of Main Cash Drawer moved by other than the refund: Rs. 50,235 before it was sent, Rs. 49,835.004 now.')
    expect(f.accounts.value.map((a) => a.balance)).toContain(49835.004)
  })

  /** The read after the next one gives no balance of the drawer. */
  const secondReadUnreadable = {
    fails: () => {
      api.server.fault('GET', '/financial-accounts', { kind: 'hold', until: Promise.resolve() })
      api.server.fault('GET', '/financial-accounts', { kind: 'fail-before', status: 500 })
    },
    'lists the drawer without its balance': () => {
      let reads = 0
      api.server.override('GET', '/financial-accounts', (_req, db) => {
        const blank = reads++ === 1
        return { body: (db.financial_accounts as FakeFinancialAccount[]).map(({ balance, current_balance, ...rest }) => (blank ? rest : { ...rest, balance, current_balance })) }
      })
    },
  }
  const whyUnread = { fails: serverError, 'lists the drawer without its balance': { why: 'the server listed Main Cash Drawer without a balance', connection: false } }

  it.each([
    ['fails', 'paid before its reply was cut: found by the next read, not sent again', { kind: 'commit-then-cut' } as const, 1, []],
    ['fails', 'never reached the server: sent again under the same key once the drawer reads unchanged', { kind: 'fail-before', status: 503 } as const, 2, [RETURN_DONE]],
    ['lists the drawer without its balance', 'paid before its reply was cut: found by the next read, not sent again', { kind: 'commit-then-cut' } as const, 1, []],
  ] as const)('when the read after a lost reply %s, it is not known until a read answers; %s', async (unreadable, _case, fault, sent, finallyTold) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    api.server.fault('POST', SETTLE, fault)
    const { f, told } = await returning()
    secondReadUnreadable[unreadable]()
    await f.submit()
    expect([f.notice.value?.text, f.refundInDoubt.value, f.unsettled.value]).toEqual([
      refundCheckFailed(400, 'Main Cash Drawer', undefined, whyUnread[unreadable]),
      true,
      { returnId: 1, amount: 400 },
    ])
    // Another account now would be a second payout under a new key.
    expect(f.accountLocked.value).toBe(true)
    // The read before a retry fails too: still not known, and nothing sent.
    api.server.fault('GET', '/financial-accounts', { kind: 'fail-before', status: 500 })
    await f.retryRefund()
    expect([f.refundInDoubt.value, settles().length, f.refundError.value]).toEqual([true, 1, balanceUnread(400, 'Main Cash Drawer', serverError)])
    api.server.clearOverrides()
    await f.retryRefund()
    expect([settles().length, told, account(1).balance]).toEqual([sent, finallyTold, 49600])
    const keys = keysSent(api.server, 'POST', '/sale-returns/1/settle-refund')
    expect(new Set(keys).size).toBe(1)
    if (!finallyTold.length) expect(f.refundFound.value).toEqual(drawerFound(49600))
  })

  it('with the accounts unreadable just before it, the payout is not sent; Retry Refund reads again and sends', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    const { f, told } = await returning()
    api.server.fault('GET', '/financial-accounts', { kind: 'fail-before', status: 500 })
    await f.submit()
    expect([f.refundError.value, f.unsettled.value, settles().length, told]).toEqual([balanceUnread(400, 'Main Cash Drawer', serverError), { returnId: 1, amount: 400 }, 0, []])
    expect(f.accountLocked.value).toBe(false)
    // The picker keeps the balances last read, marked as not current.
    expect([pickerBalance(f), f.accountsStale.value]).toEqual([50000, true])
    await f.retryRefund()
    expect([told, settles().length, account(1).balance, f.accountsStale.value]).toEqual([[RETURN_DONE], 1, 49600, false])
  })

  it.each([
    ['`current_balance` alone', ({ balance: _b, ...rest }: FakeFinancialAccount) => rest],
    ['a null `balance` beside `current_balance`', (a: FakeFinancialAccount) => ({ ...a, balance: null })],
    ['`current_balance` alone, as text', ({ balance: _b, current_balance, ...rest }: FakeFinancialAccount) => ({ ...rest, current_balance: String(current_balance) })],
  ])('reads the balance from %s: a payout whose reply was cut is found by it', async (_case, shape) => {
    api.server.fault('POST', SETTLE, { kind: 'commit-then-cut' })
    const { f, told } = await returning()
    listAccounts(shape)
    await f.submit()
    expect([f.refundFound.value, f.notice.value, told, settles().length]).toEqual([drawerFound(49600), null, [], 1])
  })

  describe('an account listed with no balance, or one too large to show the payout', () => {
    const noBalance = ({ balance: _b, current_balance: _c, ...rest }: FakeFinancialAccount) => ({ ...rest, balance: null })
    const blind = (before: account_balance, now: account_balance | null, refusal?: string) =>
      refundBlind({ amount: 400, account: 'Main Cash Drawer', before, now, refusal })

    it.each([
      ['listed with neither balance', () => listAccounts(noBalance), { kind: 'none' } as const, { kind: 'none' } as const],
      ['listed at 1e20, which 400 less does not change as a number', () => Object.assign(account(1), { balance: 1e20, current_balance: 1e20 }), { kind: 'coarse', value: decimal(1e20) } as const, { kind: 'coarse', value: decimal(1e20) } as const],
    ])('%s: the payout is sent, its lost reply is not known, never "not recorded", and the retry goes from the same account under the same key', async (_case, arm, before, now) => {
      api.server.fault('POST', SETTLE, { kind: 'commit-then-cut' })
      const { f, told } = await returning()
      arm()
      await f.submit()
      expect([settles().length, f.notice.value?.text, f.refundInDoubt.value, f.accountLocked.value, f.refundFound.value]).toEqual([1, blind(before, now), true, true, null])
      expect(f.notice.value?.text).not.toBe(NOT_RECORDED_TEXT)
      // The user may send it again: the server answers its key with the payout it made.
      f.accountId.value = 2
      await f.retryRefund()
      expect([told, settles().map((r) => r.body.financial_account_id)]).toEqual([[RETURN_DONE], [1, 1]])
      const keys = keysSent(api.server, 'POST', '/sale-returns/1/settle-refund')
      expect(keys).toEqual([keys[0], keys[0]])
      expect(api.server.db.sale_returns).toEqual([expect.objectContaining({ refunded_amount: 400 })])
    })

    it('a refused retry is read and judged: still not known, with the server\'s refusal, and still under the same key', async () => {
      vi.spyOn(console, 'error').mockImplementation(() => undefined)
      api.server.honoursIdempotencyKeys = false
      api.server.fault('POST', SETTLE, { kind: 'commit-then-cut' })
      const { f, told } = await returning()
      listAccounts(noBalance)
      await f.submit()
      const reads = accountReads()
      await f.retryRefund()
      // Read before the retry, and again after its refusal.
      expect(accountReads()).toBe(reads + 2)
      expect([f.notice.value?.text, f.refundInDoubt.value, told]).toEqual([blind({ kind: 'none' }, { kind: 'none' }, NOTHING_LEFT), true, []])
      await f.retryRefund()
      const keys = keysSent(api.server, 'POST', '/sale-returns/1/settle-refund')
      expect(keys).toEqual([keys[0], keys[0], keys[0]])
      expect(api.server.db.sale_returns).toEqual([expect.objectContaining({ refunded_amount: 400 })])
    })
  })

  it.each(KEY_MODES)('read again after a refused retry: the drawer\'s list lagging behind the payout, a server %s the key', async (mode, honours) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    api.server.honoursIdempotencyKeys = honours
    api.server.fault('POST', SETTLE, { kind: 'commit-then-cut' })
    const { f, told } = await returning()
    // The next three reads answer the balances as they were before the payout.
    let reads = 0
    const before = structuredClone(api.server.db.financial_accounts)
    api.server.override('GET', '/financial-accounts', (_req, db) => ({ body: reads++ < 3 ? before : db.financial_accounts }))
    await f.submit()
    expect(f.notice.value?.text).toBe(NOT_RECORDED_TEXT)
    await f.retryRefund()
    if (mode === 'honouring') {
      // The repeated key is answered with the payout made.
      expect([told, f.target.value]).toEqual([[RETURN_DONE], null])
    } else {
      // Refused as nothing is left to pay, then found by the drawer's balance.
      expect([told, f.refundFound.value, f.refundError.value, f.notice.value]).toEqual([[], drawerFound(49600, NOTHING_LEFT), '', null])
    }
    const keys = keysSent(api.server, 'POST', '/sale-returns/1/settle-refund')
    expect(keys).toEqual([keys[0], keys[0]])
    expect(account(1).balance).toBe(49600)
  })

  it.each(KEY_MODES)('a gateway timeout the server books later: locked to its account, the retry under the same key is judged by the drawer, a server %s the key', async (mode, honours) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    api.server.honoursIdempotencyKeys = honours
    api.server.fault('POST', SETTLE, { kind: 'fail-before', status: 504, body: { message: 'Gateway Timeout' } })
    const { f, told } = await returning()
    await f.submit()
    expect([f.notice.value?.text, f.accountLocked.value]).toEqual([NOT_RECORDED_TEXT, true])
    // The server behind the gateway books it now, under its key; the list of accounts lags one read behind.
    const [key] = keysSent(api.server, 'POST', '/sale-returns/1/settle-refund')
    const stale = structuredClone(api.server.db.financial_accounts)
    await settleRefund(1, { financial_account_id: 1, amount: 400 }, key as string)
    let reads = 0
    api.server.override('GET', '/financial-accounts', (_req, db) => ({ body: reads++ < 1 ? stale : db.financial_accounts }))
    f.accountId.value = 2
    await f.retryRefund()
    const sent = settles().slice(2)
    expect(sent.map((r) => [r.body.financial_account_id, r.headers['idempotency-key']])).toEqual([[1, key]])
    if (mode === 'honouring') expect(told).toEqual([RETURN_DONE])
    else expect([told, f.refundFound.value]).toEqual([[], drawerFound(49600, NOTHING_LEFT)])
    expect([account(1).balance, account(2).balance]).toEqual([49600, 0])
  })

  it('a retry refused after a server fault is read and judged before the refusal is believed', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    api.server.fault('POST', SETTLE, { kind: 'fail-before', status: 500 })
    const { f } = await returning()
    await f.submit()
    api.server.fault('POST', SETTLE, { kind: 'fail-before', status: 422, body: { message: 'The drawer is closed.' } })
    const reads = accountReads()
    await f.retryRefund()
    expect(accountReads()).toBe(reads + 2)
    // Unchanged: the refusal stands, and the next press is a new payout.
    expect([f.refundError.value, f.notice.value, f.refundInDoubt.value]).toEqual(['The drawer is closed.', null, false])
  })

  it.each([
    ['the connection failed', { kind: 'commit-then-drop' } as const, { why: 'the connection to the server failed', connection: true }],
    ['the server failed', { kind: 'fail-before', status: 500 } as const, serverError],
    ['a gateway gave up', { kind: 'fail-before', status: 504 } as const, { why: 'the server replied with error 504', connection: false }],
  ])('names the connection only when it failed: the read after a lost reply, when %s', async (_case, readFault, failure) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined)
    api.server.fault('POST', SETTLE, { kind: 'fail-before', status: 502 })
    const { f } = await returning()
    api.server.fault('GET', '/financial-accounts', { kind: 'hold', until: Promise.resolve() })
    api.server.fault('GET', '/financial-accounts', readFault)
    await f.submit()
    const text = f.notice.value?.text ?? ''
    expect(text).toBe(refundCheckFailed(400, 'Main Cash Drawer', undefined, failure))
    expect(text.includes('connection')).toBe(failure.connection)
    api.server.fault('GET', '/financial-accounts', readFault)
    await f.retryRefund()
    expect(f.refundError.value).toBe(balanceUnread(400, 'Main Cash Drawer', failure))
    expect(f.refundError.value.includes('connection')).toBe(failure.connection)
  })
})

describe('a return whose reply was lost, read back from the sales list', () => {
  const returned = () => (api.server.db.sales as { items: { returned_quantity: number }[] }[])[0].items.map((i) => i.returned_quantity)

  it.each([
    ['with nothing to pay out, it is done', { due_amount: 1000 }, [RETURN_DONE], null, '', []],
    [
      'with a payout, it shows the lines as read back, says the refund cannot be recorded and what that means for the drawer, and pays nothing',
      {}, [], { returnId: null, amount: 400 }, payoutUnrecordable(400, 'INV-00000031'), [[2, 0, 2], [0, 2, 0]],
    ],
  ])('finds a return saved before its reply was cut; %s', async (_case, fields, said, unsettled, refundError, shown) => {
    api.server.fault('POST', '/sales/:id/returns', { kind: 'commit-then-cut' })
    const { f, told, refreshSales } = flow()
    await f.open(seed(fields))
    f.lines.value[0].quantity = 2
    await f.submit()
    expect([told, f.unsettled.value, f.refundError.value, f.notice.value]).toEqual([said, unsettled, refundError, null])
    // Returned, still returnable and this return's quantity, per line.
    expect(f.lines.value.map((l) => [l.already_returned, l.max_returnable, l.quantity])).toEqual(shown)
    expect(refreshSales).toHaveBeenCalledOnce()
    expect(returned()).toEqual([2, 0])
    expect(posts().map(([path]) => path)).toEqual(['/sales/31/returns'])
    expect(api.server.requestsTo('GET', '/sales')).toHaveLength(1)
    // Only the read on opening: no balance is read for a payout that cannot be sent.
    expect(api.server.requestsTo('GET', '/financial-accounts')).toHaveLength(1)
    expect(account(1).balance).toBe(0)
  })

  it('cannot tell when a return made elsewhere moved the sale meanwhile, sends nothing more, and reloads the list', async () => {
    const { f, told, refreshSales } = flow()
    await f.open(seed())
    await postSaleReturn(31, { items: [{ sale_item_id: 302, quantity: 0.5, is_restockable: true, return_reason: 'At the counter' }], reason: 'At the counter' })
    api.server.fault('POST', '/sales/:id/returns', { kind: 'commit-then-cut' })
    f.lines.value[0].quantity = 1
    await f.submit()
    await f.submit()
    expect(f.notice.value?.text).toBe(
      returnUndecided([{ product_name: 'Basmati Rice', before: 0, sent: 0, now: 0.5 }]),
    )
    expect(f.notice.value?.text).toContain('Basmati Rice: 0 returned before, 0 in this return, 0.5 returned now')
    expect(returned()).toEqual([1, 0.5])
    expect(posts().filter(([path]) => path === '/sales/31/returns')).toHaveLength(2)
    expect([told, refreshSales.mock.calls.length]).toEqual([[], 2])
  })

  it.each([
    ['the connection failed', { kind: 'commit-then-drop' } as const, { why: 'the connection to the server failed', connection: true }],
    ['the server failed', { kind: 'fail-before', status: 500 } as const, { why: 'the server replied with error 500', connection: false }],
  ])('when the sales list cannot be read after a lost reply because %s, says so, naming the connection only then', async (_case, readFault, failure) => {
    api.server.fault('POST', '/sales/:id/returns', { kind: 'fail-before', status: 504 })
    api.server.fault('GET', '/sales', readFault)
    const { f, told } = flow()
    await f.open(seed())
    f.lines.value[0].quantity = 1
    await f.submit()
    expect([f.notice.value?.text, told]).toEqual([returnCheckFailed(undefined, failure), []])
    expect(f.notice.value!.text.includes('connection')).toBe(failure.connection)
    expect(f.lines.value[0].quantity).toBe(1)
  })

  it('says a return the server never got was not recorded, even when the list behind the dialog still shows the last return as not made', async () => {
    const { f, told } = flow()
    const stale = seed({ due_amount: 2000 })
    await f.open(stale)
    f.lines.value[0].quantity = 1
    await f.submit()
    expect(told).toEqual([RETURN_DONE])
    // The list could not be read again: the same sale opens as it was, and the same return is sent.
    await f.open(stale)
    f.lines.value[0].quantity = 1
    api.server.fault('POST', '/sales/:id/returns', { kind: 'fail-before', status: 503, body: { message: 'Busy' } })
    await f.submit()
    expect([told, f.notice.value?.text]).toEqual([[RETURN_DONE], NOT_RECORDED_TEXT])
    expect(returned()).toEqual([1, 0])
  })
})
