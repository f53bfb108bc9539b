import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { nextTick } from 'vue'
import { useRetailStore } from '@/retail/retailStore'
import type { product } from '@/retail/types'
import { useAuthStore } from '@/session/auth'
import type { user } from '@/session/user'
import { mountInCounter, recordToasts } from '../counterHarness.testkit'
import { OFFLINE_APPROVAL_REFUSAL } from './overrideRules'
import PriceOverrideDialog from './PriceOverrideDialog.vue'

const SALESPERSON: user = { id: 703, name: 'Sana Iqbal', role: 'Salesperson', business_id: 7, branch_id: 1 }
const MANAGER: user = { id: 702, name: 'Bilal Ahmed', role: 'Branch Manager', business_id: 7, branch_id: 1 }
const SECRET = 'Appr0ver-PIN-4417'

const item = (id: number, price: number): product =>
  ({ id, name: `Item ${id}`, sku: `S${id}`, barcode: `B${id}`, alternateBarcodes: [], price, stock: 20, active: true, unit: 'pcs' }) as unknown as product

let toasts: ReturnType<typeof recordToasts>
let online: ReturnType<typeof vi.spyOn>
beforeEach(() => {
  toasts = recordToasts()
  online = vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(true)
})
afterEach(() => {
  vi.restoreAllMocks()
  document.body.innerHTML = ''
  localStorage.clear()
  sessionStorage.clear()
})

async function counter(person: user) {
  const mounted = await mountInCounter(PriceOverrideDialog)
  useAuthStore().user = person
  const retail = useRetailStore()
  retail.addToCart(item(1, 1200))
  retail.addToCart(item(2, 450))
  return { ...mounted, retail }
}

const field = (id: string) => document.getElementById(id) as HTMLInputElement | null
const applyButton = () => field('btn-apply-override') as unknown as HTMLButtonElement

async function fill(values: Record<string, string>): Promise<void> {
  for (const [id, value] of Object.entries(values)) {
    const input = field(id)!
    input.value = value
    input.dispatchEvent(new Event('input'))
  }
  await nextTick()
}

type Counter = Awaited<ReturnType<typeof counter>>

async function override(c: Counter, line: number, values: Record<string, string>): Promise<void> {
  c.state.overrideTarget.value = c.retail.cart[line]
  await nextTick()
  await fill(values)
  applyButton().click()
  await nextTick()
}

describe('the dialog', () => {
  it('opens on the line with its price, asks a salesperson for an approver, and Cancel forgets the password', async () => {
    const c = await counter(SALESPERSON)
    c.state.overrideTarget.value = c.retail.cart[0]
    await nextTick()
    expect(document.querySelector('#price-override-dialog')?.textContent).toContain('Catalog Unit Price:Rs 1,200')
    expect(field('override-new-price')!.value).toBe('1200')
    // focused once v-model has filled it, so that the old price is selected, not followed
    await vi.waitFor(() => expect(document.activeElement?.id).toBe('override-new-price'))
    expect(document.body.textContent).toContain('Manager / Owner Approval Required')
    await fill({ 'override-new-price': '999', 'override-approver-email': 'manager@marlune.test', 'override-approver-password': SECRET })
    ;[...document.querySelectorAll('button')].find((b) => b.textContent?.trim() === 'Cancel')!.click()
    await nextTick()
    expect(field('override-new-price')).toBeNull()
    expect(c.state.overrideTarget.value).toBeNull()
    expect(c.retail.cart[0]).toMatchObject({ price: 1200 })
    expect(c.retail.cart[0].priceOverridden).toBeUndefined()
    c.state.overrideTarget.value = c.retail.cart[0]
    await nextTick()
    expect(field('override-approver-password')!.value).toBe('')
  })

  it.each([
    [{ 'override-new-price': '-5' }, SALESPERSON],
    [{ 'override-new-price': '-5' }, MANAGER],
    [{ 'override-approver-email': '' }, SALESPERSON],
    [{ 'override-approver-password': '' }, SALESPERSON],
  ])('keeps Apply disabled for %j', async (values, person) => {
    const c = await counter(person)
    c.state.overrideTarget.value = c.retail.cart[0]
    await nextTick()
    if (person === SALESPERSON) await fill({ 'override-approver-email': 'manager@marlune.test', 'override-approver-password': SECRET })
    expect(applyButton().disabled).toBe(false)
    await fill(values)
    expect(applyButton().disabled).toBe(true)
  })

  it('shows no approval box to a manager', async () => {
    const c = await counter(MANAGER)
    c.state.overrideTarget.value = c.retail.cart[0]
    await nextTick()
    expect(field('override-approver-email')).toBeNull()
  })
})

describe('applying', () => {
  it("a salesperson's override keeps the approval for the next sale, with the default reason", async () => {
    const c = await counter(SALESPERSON)
    await override(c, 0, { 'override-new-price': '1000', 'override-approver-email': ' manager@marlune.test ', 'override-approver-password': SECRET })
    expect(c.retail.cart[0]).toMatchObject({ price: 1000, priceOverridden: true })
    expect(c.state.overrideTarget.value).toBeNull()
    expect(c.state.pendingOverrideAuthorization.value).toEqual({
      approver_email: 'manager@marlune.test',
      approver_password: SECRET,
      reason: 'Cashier counter override',
    })
    expect(toasts).toEqual([['success', 'Unit price updated to Rs 1,000']])
  })

  it('an emptied price field sets the price to 0', async () => {
    const c = await counter(MANAGER)
    await override(c, 1, { 'override-new-price': '' })
    expect(c.retail.cart[1]).toMatchObject({ price: 0, priceOverridden: true })
    expect(toasts).toEqual([['success', 'Unit price updated to Rs 0']])
  })

  it('two overrides with two approvers: the last approval wins', async () => {
    const c = await counter(SALESPERSON)
    await override(c, 0, { 'override-new-price': '1100', 'override-approver-email': 'first@marlune.test', 'override-approver-password': 'one', 'override-reason': 'Damaged box' })
    await override(c, 1, { 'override-new-price': '400', 'override-approver-email': 'owner@marlune.test', 'override-approver-password': 'two' })
    expect(c.state.pendingOverrideAuthorization.value).toEqual({ approver_email: 'owner@marlune.test', approver_password: 'two', reason: 'Cashier counter override' })
    expect(c.retail.cart.map((l) => l.price)).toEqual([1100, 400])
  })

  it("a manager's override after a salesperson's clears the pending approval", async () => {
    const c = await counter(SALESPERSON)
    await override(c, 0, { 'override-new-price': '1100', 'override-approver-email': 'manager@marlune.test', 'override-approver-password': SECRET })
    expect(c.state.pendingOverrideAuthorization.value).not.toBeNull()
    useAuthStore().user = MANAGER
    await override(c, 1, { 'override-new-price': '420' })
    expect(c.state.pendingOverrideAuthorization.value).toBeNull()
    expect(c.retail.cart.map((l) => l.price)).toEqual([1100, 420])
  })

  it("a salesperson's price stays on the line as needing the approval; a manager's own price for that line needs none", async () => {
    const c = await counter(SALESPERSON)
    await override(c, 0, { 'override-new-price': '1000', 'override-approver-email': 'manager@marlune.test', 'override-approver-password': SECRET })
    expect(c.retail.cart.map((l) => l.approverPrice)).toEqual([1000, undefined])
    useAuthStore().user = MANAGER
    await override(c, 0, { 'override-new-price': '1050' })
    expect(c.retail.cart[0]).toMatchObject({ price: 1050, priceOverridden: true })
    expect(c.retail.cart[0]).not.toHaveProperty('approverPrice')
  })

  it.each([
    ['the browser is offline', () => online.mockReturnValue(false), () => undefined],
    ['the sync state is offline', () => undefined, (c: Counter) => (c.retail.syncState = { ...c.retail.syncState, status: 'offline' })],
  ])('is refused while %s: price unchanged, credentials dropped', async (_, browser, store) => {
    const c = await counter(SALESPERSON)
    browser()
    store(c)
    await override(c, 0, { 'override-new-price': '500', 'override-approver-email': 'manager@marlune.test', 'override-approver-password': SECRET })
    expect(toasts).toEqual([['error', OFFLINE_APPROVAL_REFUSAL]])
    expect(c.retail.cart[0]).toMatchObject({ price: 1200 })
    expect(c.state.pendingOverrideAuthorization.value).toBeNull()
    expect(field('override-approver-password')!.value).toBe('')
    expect(applyButton().disabled).toBe(true)
  })

  it('lets a manager override offline: no approver is needed', async () => {
    const c = await counter(MANAGER)
    online.mockReturnValue(false)
    await override(c, 0, { 'override-new-price': '900' })
    expect(c.retail.cart[0]).toMatchObject({ price: 900, priceOverridden: true })
  })
})

describe("the approver's password", () => {
  it('is kept in memory only: not in either storage, not in a held cart, not in the console', async () => {
    const logged = (['log', 'info', 'warn', 'error', 'debug'] as const).map((name) => vi.spyOn(console, name).mockImplementation(() => undefined))
    const c = await counter(SALESPERSON)
    await override(c, 0, { 'override-new-price': '1000', 'override-approver-email': 'manager@marlune.test', 'override-approver-password': SECRET })
    expect(c.state.pendingOverrideAuthorization.value?.approver_password).toBe(SECRET)
    expect(c.retail.holdCart('', null, 'Walk-in Customer')).toMatchObject({ success: true })

    const stored = (storage: Storage) => Array.from({ length: storage.length }, (_, i) => `${storage.key(i)}=${storage.getItem(storage.key(i)!)}`).join('\n')
    expect(stored(localStorage)).toContain('"priceOverridden":true') // the held cart is there …
    expect(stored(localStorage)).not.toContain(SECRET) // … without the approval
    expect(stored(sessionStorage)).not.toContain(SECRET)
    for (const spy of logged) expect(JSON.stringify(spy.mock.calls)).not.toContain(SECRET)
  })
})
