import { beforeEach, describe, expect, it, vi } from 'vitest'
import { createPinia, setActivePinia } from 'pinia'
import { setUpApiServer } from '@/e2e/support/apiServer'
import { DAL, RICE, seedTransferShop, SHOP, TEA } from '@/e2e/support/transferShop'
import type { FakeBranchStock, FakeTransfer } from '@/e2e/fake-server/routes/transfers'
import { useNavigationStore } from '@/frame/navigation'
import { CANCEL_REASON_DEFAULT, useTransferPage, type transfer_page_deps } from './transferPage'
import { listTransferProducts, transferService } from './transferService'

const api = setUpApiServer({ business_id: SHOP, role: 'Business Owner', branch_id: 1 })

interface Answers {
  confirm: boolean
  prompt: string | null
}

function page(answers: Partial<Answers> = {}) {
  const asked: string[] = []
  const deps: transfer_page_deps = {
    service: transferService,
    loadProducts: listTransferProducts,
    confirm: (question) => (asked.push(question), answers.confirm ?? true),
    prompt: (question, initial) => (asked.push(`${question}|${initial}`), answers.prompt === undefined ? initial : answers.prompt),
  }
  return { view: useTransferPage(deps), asked }
}

const db = () => api.server.db
const stock = (branch: number, product: number) =>
  (db().branch_stock as FakeBranchStock[]).find((r) => r.branch_id === branch && r.product_id === product)?.quantity ?? 0
const statusOf = (id: number) => (db().transfers as FakeTransfer[]).find((t) => t.id === id)!.status
const posts = () => api.server.requests.filter((r) => r.method === 'POST')

/** Opens the form and waits for its product list, so no request outlives the test. */
async function openForm(view: ReturnType<typeof page>['view']): Promise<void> {
  view.openCreate()
  await vi.waitFor(() => expect(view.products.value).toHaveLength(3), { timeout: 5000 })
}

beforeEach(() => {
  setActivePinia(createPinia())
  seedTransferShop(db())
  vi.spyOn(console, 'error').mockImplementation(() => undefined)
})

describe('the list', () => {
  it('loads newest first, and a status filter goes in the query, never into the path', async () => {
    const { view } = page()
    await view.load()
    expect(view.transfers.value.map((t) => t.transfer_number)).toEqual(['ST-2026-0004', 'ST-2026-0003', 'ST-2026-0002', 'ST-2026-0001'])
    view.statusFilter.value = 'dispatched'
    await view.load()
    expect(view.transfers.value.map((t) => t.id)).toEqual([3])
    const last = api.server.requests.at(-1)!
    expect([last.path, last.query]).toEqual(['/transfers', '?status=dispatched'])
  })

  it('keeps its rows and says why when a reload fails', async () => {
    const { view } = page()
    await view.load()
    api.server.override('GET', '/transfers', () => ({ status: 500, body: { message: 'Database is down' } }))
    await view.load()
    expect(view.transfers.value).toHaveLength(4)
    expect(view.message.value).toEqual({ kind: 'error', text: 'Failed to load transfers: Database is down' })
    expect(view.loading.value).toBe(false)
  })

  it('shows only the reply of the newest load when an older one answers last', async () => {
    const { view } = page()
    let release!: () => void
    const held = new Promise<void>((resolve) => (release = resolve))
    api.server.override('GET', '/transfers', async (req, data) => {
      if (!req.query.get('status')) await held
      return { body: { data: (data.transfers as FakeTransfer[]).filter((t) => !req.query.get('status') || t.status === req.query.get('status')) } }
    })
    const older = view.load()
    view.statusFilter.value = 'draft'
    await view.load()
    release()
    await older
    expect(view.transfers.value.map((t) => t.id)).toEqual([4])
  })
})

describe('a new draft', () => {
  it('starts from the first active branch and loads the products from the server', async () => {
    const navigation = useNavigationStore()
    await navigation.fetchBranches()
    const { view } = page()
    await openForm(view)
    expect(view.form.value).toEqual({ from_branch_id: 1, to_branch_id: '', notes: '', items: [{ product_id: '', quantity: '1' }] })
    await vi.waitFor(() => expect(view.products.value.map((p) => p.id)).toEqual([RICE, TEA, DAL]), { timeout: 5000 })
  })

  it('is refused before any request for the same branch at both ends, and keeps what was typed', async () => {
    const { view } = page()
    await openForm(view)
    Object.assign(view.form.value!, { from_branch_id: 2, to_branch_id: 2, notes: 'typed', items: [{ product_id: RICE, quantity: '3' }] })
    await view.submitCreate()
    expect(view.formError.value).toBe('The source and destination are the same branch. Choose another destination.')
    expect(view.form.value).toMatchObject({ notes: 'typed', items: [{ product_id: RICE, quantity: '3' }] })
    expect(posts()).toEqual([])
  })

  it('is sent with the quantities as typed, closes the form, says so and reloads the list', async () => {
    const { view } = page()
    await openForm(view)
    view.addLine()
    Object.assign(view.form.value!, { from_branch_id: 1, to_branch_id: 3, notes: 'Eid rush' })
    view.form.value!.items.splice(0, 2, { product_id: DAL, quantity: '2.500' }, { product_id: TEA, quantity: '4' })
    await view.submitCreate()
    expect(posts().map((r) => r.body)).toEqual([
      { from_branch_id: 1, to_branch_id: 3, notes: 'Eid rush', items: [{ product_id: DAL, quantity: '2.500' }, { product_id: TEA, quantity: '4' }] },
    ])
    expect(view.form.value).toBeNull()
    expect(view.message.value).toEqual({ kind: 'success', text: 'Draft stock transfer created successfully.' })
    await vi.waitFor(() => expect(view.transfers.value[0]).toMatchObject({ id: 5, status: 'draft' }), { timeout: 5000 })
  })

  it('refused by the server keeps the form open with its input and shows the server message', async () => {
    const { view } = page()
    await openForm(view)
    Object.assign(view.form.value!, { from_branch_id: 1, to_branch_id: 2, items: [{ product_id: 99, quantity: '1' }] })
    await view.submitCreate()
    expect(view.form.value?.items).toEqual([{ product_id: 99, quantity: '1' }])
    expect(view.formError.value).toBe('Could not create transfer: The selected product is invalid.')
    expect(view.message.value).toEqual({ kind: 'error', text: 'Could not create transfer: The selected product is invalid.' })
    expect(view.saving.value).toBe(false)
  })

  it('is posted once however often it is submitted while the request runs', async () => {
    const { view } = page()
    await openForm(view)
    Object.assign(view.form.value!, { from_branch_id: 1, to_branch_id: 2, items: [{ product_id: RICE, quantity: '1' }] })
    await Promise.all([view.submitCreate(), view.submitCreate()])
    expect(posts()).toHaveLength(1)
  })

  it('keeps at least one line', async () => {
    const { view } = page()
    await openForm(view)
    view.removeLine(0)
    view.addLine()
    view.removeLine(0)
    expect(view.form.value!.items).toHaveLength(1)
  })
})

describe('the transfer actions', () => {
  it.each([
    // transfer, action, request path, message, status after, [branch, product, stock after]
    [4, 'dispatch', '/transfers/4/dispatch', 'Transfer dispatched! Stock is now in-transit.', 'dispatched', [1, RICE, 36]],
    [3, 'receive', '/transfers/3/receive', 'Transfer received successfully! Stock incremented at destination.', 'received', [3, TEA, 6]],
    [3, 'cancel', '/transfers/3/cancel', 'Transfer cancelled.', 'cancelled', [1, TEA, 36]],
    [4, 'cancel', '/transfers/4/cancel', 'Transfer cancelled.', 'cancelled', [1, RICE, 40]],
  ] as const)('transfer %i: %s posts %s, says %j and reloads the list', async (id, action, path, text, status, [branch, product, after]) => {
    const { view } = page()
    await view.load()
    await view.runAction(view.transfers.value.find((t) => t.id === id)!, action)
    expect(posts().map((r) => r.path)).toEqual([path])
    expect(view.message.value).toEqual({ kind: 'success', text })
    expect([statusOf(id), stock(branch, product)]).toEqual([status, after])
    expect(view.transfers.value.find((t) => t.id === id)!.status).toBe(status)
    expect(view.working.value).toBeNull()
  })

  it.each([
    ['dispatch', 'Are you sure you want to dispatch this stock? Source stock will be decremented immediately.'],
    ['receive', 'Confirm physical arrival and verification of stock at destination branch?'],
  ] as const)('%s asks first and sends nothing when the answer is no', async (action, question) => {
    const { view, asked } = page({ confirm: false })
    await view.load()
    await view.runAction(view.transfers.value.find((t) => t.id === (action === 'dispatch' ? 4 : 3))!, action)
    expect(asked).toEqual([question])
    expect(posts()).toEqual([])
  })

  it.each([
    ['dismissed', null, null],
    ['emptied', '', ''],
    ['kept', undefined, CANCEL_REASON_DEFAULT],
  ])('cancel with the reason prompt %s sends %j', async (_case, answer, sent) => {
    const { view, asked } = page({ prompt: answer })
    await view.load()
    await view.runAction(view.transfers.value.find((t) => t.id === 4)!, 'cancel')
    expect(asked).toEqual([`Please enter cancellation reason:|${CANCEL_REASON_DEFAULT}`])
    expect(posts().map((r) => r.body)).toEqual(sent === null ? [] : [{ reason: sent }])
  })

  it.each([
    ['dispatch', 4, 'Dispatch failed: Insufficient stock of Super Basmati Rice 5 kg at the source branch (available 3.000).'],
    ['receive', 3, 'Receive failed: Only dispatched transfers can be received.'],
    ['cancel', 1, 'Cancel failed: A received transfer cannot be cancelled.'],
  ] as const)('a refused %s shows the prefixed message and the list as the server has it', async (action, id, text) => {
    const { view } = page()
    await view.load()
    // The row on screen is stale: another till moved transfer 3 on, and the source ran short for 4.
    ;(db().transfers as FakeTransfer[]).find((t) => t.id === 3)!.status = 'received'
    ;(db().branch_stock as FakeBranchStock[]).find((r) => r.branch_id === 1 && r.product_id === RICE)!.quantity = 3
    await view.runAction(view.transfers.value.find((t) => t.id === id)!, action)
    expect(view.message.value).toEqual({ kind: 'error', text })
    expect(view.transfers.value.map((t) => t.status)).toEqual(['draft', 'received', 'cancelled', 'received'])
  })

  it.each([
    ['honoured', true],
    ['ignored', false],
  ])('a dispatch, receipt and cancellation whose replies were cut are found done, each once, with the key %s', async (_case, honours) => {
    api.server.honoursIdempotencyKeys = honours
    const { view } = page()
    await view.load()
    for (const [id, action] of [[4, 'dispatch'], [3, 'receive'], [4, 'cancel']] as const) {
      api.server.fault('POST', `/transfers/:id/${action}`, { kind: 'commit-then-cut' })
      await view.runAction(view.transfers.value.find((t) => t.id === id)!, action)
      expect(view.actionNotice.value).toBeNull()
    }
    expect(posts().map((r) => r.path)).toEqual(['/transfers/4/dispatch', '/transfers/3/receive', '/transfers/4/cancel'])
    expect(view.message.value).toEqual({ kind: 'success', text: 'Transfer cancelled.' })
    // Dispatched and cancelled: the rice went out of Tariq Road and came back, once.
    expect([statusOf(4), statusOf(3), stock(1, RICE), stock(3, TEA)]).toEqual(['cancelled', 'received', 40, 6])
  })

  it('checks a receipt whose reply was lost while the list could not be read again on the next press, and never sends it twice', async () => {
    api.server.honoursIdempotencyKeys = false
    const { view } = page()
    await view.load()
    const transfer = view.transfers.value.find((t) => t.id === 3)!
    // The receipt is recorded but its reply cut; the first look at the list comes before the server shows it.
    api.server.fault('POST', '/transfers/:id/receive', { kind: 'commit-then-cut' })
    api.server.fault('GET', '/transfers', { kind: 'fail-before', status: 503 })
    await view.runAction(transfer, 'receive')
    expect(view.actionNotice.value?.tone).toBe('danger')
    await view.runAction(transfer, 'receive')
    expect(view.message.value).toEqual({ kind: 'success', text: 'Transfer received successfully! Stock incremented at destination.' })
    expect(posts().map((r) => r.path)).toEqual(['/transfers/3/receive'])
    expect(stock(3, TEA)).toBe(6)
  })

  it.each([
    [4, 'dispatch', 'Dispatch', 'ST-2026-0004', 'Draft', '/transfers/4/dispatch'],
    [3, 'receive', 'Receive', 'ST-2026-0003', 'In-Transit', '/transfers/3/receive'],
    [3, 'cancel', 'Cancel Transfer', 'ST-2026-0003', 'In-Transit', '/transfers/3/cancel'],
  ] as const)('transfer %i: a %s whose reply and re-reads were lost names it and its row, and the next press does it once', async (id, action, button, number, shown, path) => {
    const { view } = page()
    await view.load()
    const transfer = view.transfers.value.find((t) => t.id === id)!
    api.server.fault('POST', `/transfers/:id/${action}`, { kind: 'commit-then-cut' })
    // The look for it and the list read after it both get no answer.
    api.server.fault('GET', '/transfers', { kind: 'fail-before', status: 503 }, 2)
    await view.runAction(transfer, action)
    const notice = view.actionNotice.value!
    expect(notice.tone).toBe('danger')
    expect(notice.text).toContain(`\u2068${number}\u2069`)
    expect(notice.text).toContain(`it may still read ${shown}, with its ${button} button.`)
    expect(notice.text).not.toContain('What you entered is kept')
    // The rows are as they were: the list could not be read either.
    expect(view.transfers.value.find((t) => t.id === id)!.status).toBe(transfer.status)
    await view.runAction(transfer, action)
    expect(view.actionNotice.value).toBeNull()
    expect(posts().map((r) => r.path)).toEqual([path])
  })

  it('runs one action at a time', async () => {
    const { view } = page()
    await view.load()
    const [draft, dispatched] = [view.transfers.value[0], view.transfers.value[1]]
    await Promise.all([view.runAction(draft, 'dispatch'), view.runAction(dispatched, 'receive')])
    expect(posts().map((r) => r.path)).toEqual(['/transfers/4/dispatch'])
  })

  it('encodes a transfer id into one path segment', async () => {
    const { view } = page()
    await view.runAction({ id: 'TRF/../9?x=1' }, 'receive')
    expect(posts().map((r) => r.path)).toEqual(['/transfers/TRF%2F..%2F9%3Fx%3D1/receive'])
  })
})

describe('details and challan', () => {
  it('opens the challan the server answers and reports a failed one with its prefix', async () => {
    const { view } = page()
    await view.load()
    await view.openChallan(view.transfers.value.find((t) => t.id === 3)!)
    expect(view.challanShown.value).toMatchObject({
      transfer_number: 'ST-2026-0003',
      source_branch: { name: 'Tariq Road', address: 'Shop 4, Tariq Road', phone: '021-3456789' },
      destination_branch: { name: 'Gulshan Branch', address: '', city: 'Karachi' },
      items: [{ product_name: 'Gold Danedar Tea 900g', quantity_sent: '6.000', quantity_received: null }, { product_name: 'Premium Dal Chana (loose)' }],
    })
    view.closeChallan()
    await view.openChallan({ id: 404 })
    expect([view.challanShown.value, view.message.value]).toEqual([null, { kind: 'error', text: 'Failed to load delivery challan: Stock transfer not found.' }])
  })

  it('shows the details of the row as loaded, without a request', async () => {
    const { view } = page()
    await view.load()
    const before = api.server.requests.length
    view.showDetails(view.transfers.value[1])
    expect(view.details.value?.transfer_number).toBe('ST-2026-0003')
    expect(api.server.requests).toHaveLength(before)
  })
})
