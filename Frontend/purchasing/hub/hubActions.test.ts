// @vitest-environment node
import { beforeEach, describe, expect, it, vi, type Mock } from 'vitest'
import { AxiosError, AxiosHeaders } from 'axios'
import type { supplier } from '../records'
import { useInvoiceForm, usePaymentDialog, useReversalDialog, useSupplierForm, type hub_deps } from './hubActions'

const granmoor: supplier = { id: 1, name: 'Granmoor', balance: 20000 }

/** A request the test settles by hand. */
function deferred<T = unknown>() {
  let resolve!: (value: T) => void
  let reject!: (error: unknown) => void
  const promise = new Promise<T>((ok, fail) => {
    resolve = ok
    reject = fail
  })
  return { promise, resolve, reject }
}

function refusal(status: number, data?: unknown): AxiosError {
  const config = { headers: new AxiosHeaders() }
  return new AxiosError('Request failed', 'ERR_BAD_REQUEST', config, null, { status, statusText: '', headers: {}, config, data })
}

const noneListed = vi.fn(async () => [])
const cut = () => new AxiosError('Network Error', 'ERR_NETWORK', { headers: new AxiosHeaders() }, {})

let deps: hub_deps & { alert: Mock<hub_deps['alert']>; changed: Mock<hub_deps['changed']> }
beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => undefined)
  deps = { suppliers: () => [granmoor], profile: () => null, alert: vi.fn<hub_deps['alert']>(), changed: vi.fn<hub_deps['changed']>(async () => undefined) }
})

describe('supplier payment dialog', () => {
  it.each([
    ['a recorded payment with its record', { data: { id: 9 }, message: 'Supplier payment recorded.' }],
    ['a 204 without a body', undefined],
    ['an empty text body', ''],
  ])('closes and reloads after %s, and posts once however often it is pressed', async (_, reply) => {
    const request = deferred()
    const recordPayment = vi.fn(() => request.promise)
    const dialog = usePaymentDialog(deps, { recordPayment, listPayments: noneListed })
    dialog.show({ supplier: granmoor })
    dialog.form.value.amount = 2500
    const first = dialog.post()
    void dialog.post()
    void dialog.post()
    expect(dialog.posting.value).toBe(true)
    request.resolve(reply)
    await first
    expect(recordPayment).toHaveBeenCalledTimes(1)
    expect(recordPayment).toHaveBeenCalledWith(1, { amount: 2500, payment_method: 'cash', purchase_id: null, financial_account_id: null, notes: '' }, expect.any(String))
    expect([dialog.open.value, dialog.posting.value]).toEqual([false, false])
    expect(deps.changed).toHaveBeenCalledWith('Supplier payment recorded successfully!', { purchases: true, payments: true, accounts: true })
  })

  it.each([
    ['the server\'s message', refusal(422, { message: 'The amount is more than the PKR 20000 owed to this supplier.' }), 'The amount is more than the PKR 20000 owed to this supplier.'],
    ['the fallback without a reply', new AxiosError('Network Error', 'ERR_NETWORK'), 'Payment submission failed.'],
  ])('stays open with its values and says %s when refused', async (_, error, message) => {
    const dialog = usePaymentDialog(deps, { recordPayment: vi.fn(async () => Promise.reject(error)), listPayments: noneListed })
    dialog.show({ supplier: granmoor })
    dialog.form.value.amount = 25000
    dialog.form.value.notes = 'Cheque #4421'
    await dialog.post()
    expect(deps.alert).toHaveBeenCalledWith(message)
    expect([dialog.open.value, dialog.form.value.amount, dialog.form.value.notes, dialog.posting.value]).toEqual([true, 25000, 'Cheque #4421', false])
    expect(deps.changed).not.toHaveBeenCalled()
  })

  it('sends nothing for an amount of 0 and cannot be closed while posting', async () => {
    const request = deferred()
    const recordPayment = vi.fn(() => request.promise)
    const dialog = usePaymentDialog(deps, { recordPayment, listPayments: noneListed })
    dialog.show({})
    await dialog.post()
    expect(recordPayment).not.toHaveBeenCalled()
    expect(deps.alert).toHaveBeenCalledWith('Please select a supplier and enter a valid positive payment amount.')
    dialog.form.value.amount = 10
    const posting = dialog.post()
    dialog.close()
    expect(dialog.open.value).toBe(true)
    request.resolve({})
    await posting
  })
})

describe('a supplier payment whose reply was lost', () => {
  it.each([
    ['found among the supplier\'s payments: recorded, without posting again', true],
    ['not found: the dialog stays, says so, and posts again under the same key', false],
  ])('is %s', async (_, saved) => {
    const recordPayment = vi.fn(async () => Promise.reject(cut()))
    const listPayments = vi.fn(async () => (saved ? [{ id: 77, supplier_id: 1, amount: 121, payment_method: 'cash', notes: '', created_at: new Date().toISOString() }] : []))
    const dialog = usePaymentDialog(deps, { recordPayment, listPayments })
    dialog.show({ supplier: granmoor })
    dialog.form.value.amount = 121
    await dialog.post()
    expect(listPayments).toHaveBeenCalledWith(1)
    expect(deps.alert).not.toHaveBeenCalled()
    expect(dialog.open.value).toBe(!saved)
    expect(dialog.notice.value?.text ?? null).toBe(saved ? null : 'It was not recorded. You can send it again.')
    expect(deps.changed).toHaveBeenCalledTimes(saved ? 1 : 0)
    if (saved) return
    recordPayment.mockResolvedValueOnce({ data: { id: 78 } } as never)
    await dialog.post()
    const [[, , firstKey], [, , secondKey]] = recordPayment.mock.calls as unknown as [unknown, unknown, string][]
    expect(secondKey).toBe(firstKey)
    expect(dialog.open.value).toBe(false)
  })
})

describe('reversal dialog', () => {
  it('reverses once and reloads, or keeps the dialog and says why', async () => {
    const request = deferred()
    const reversePayment = vi.fn(() => request.promise)
    const dialog = useReversalDialog(deps, { reversePayment, listPayments: noneListed })
    dialog.show({ id: 'SP-7', amount: 500 })
    const first = dialog.confirm()
    void dialog.confirm()
    request.resolve({ data: { id: 'SP-7', status: 'reversed' } })
    await first
    expect(reversePayment).toHaveBeenCalledTimes(1)
    expect(dialog.payment.value).toBeNull()
    expect(deps.changed).toHaveBeenCalledWith('Payment reversed successfully.', { purchases: true, payments: true, accounts: true })

    const refused = useReversalDialog(deps, { reversePayment: vi.fn(async () => Promise.reject(refusal(500))), listPayments: noneListed })
    refused.show({ id: 8 })
    await refused.confirm()
    expect(deps.alert).toHaveBeenCalledWith('Failed to reverse payment.')
    expect(refused.payment.value).toEqual({ id: 8 })
  })
})

describe('a write whose reply was lost, while the payments cannot be read', () => {
  it.each([
    ['a payment, typed in its dialog', true],
    ['a reversal, with nothing typed', false],
  ])('%s: not known, and said to keep what was typed only when something was', async (_case, typed) => {
    const listPayments = vi.fn(async () => Promise.reject(cut()))
    const lost = vi.fn(async () => Promise.reject(cut()))
    let notice: { text: string } | null
    if (typed) {
      const dialog = usePaymentDialog(deps, { recordPayment: lost, listPayments })
      dialog.show({ supplier: granmoor })
      dialog.form.value.amount = 121
      await dialog.post()
      notice = dialog.notice.value
    } else {
      const dialog = useReversalDialog(deps, { reversePayment: lost, listPayments })
      dialog.show({ id: 8, supplier_id: 1, amount: 500 })
      await dialog.confirm()
      notice = dialog.notice.value
    }
    expect(lost).toHaveBeenCalledOnce()
    expect(notice?.text).toContain('it is not known whether this was recorded')
    expect(notice?.text.includes('What you entered is kept')).toBe(typed)
  })
})

describe('purchase invoice form', () => {
  it('saves once, with the fixed sentence and the server\'s reason on a refusal', async () => {
    localStorage.clear()
    const request = deferred()
    const create = vi.fn(() => request.promise)
    const form = useInvoiceForm(deps, { createPurchase: create, listPurchases: noneListed })
    form.show(granmoor)
    form.form.value!.lines = [{ product_id: 4, quantity: 2, unit_cost: 100 }]
    request.reject(refusal(422, { message: 'Purchase INV-1 from this supplier is already on record.' }))
    await Promise.all([form.save(), form.save()])
    expect(create).toHaveBeenCalledTimes(1)
    expect(deps.alert).toHaveBeenCalledWith('Failed to save purchase. Purchase INV-1 from this supplier is already on record.')
    expect(form.form.value?.lines).toHaveLength(1)

    const saved = useInvoiceForm(deps, { createPurchase: vi.fn(async () => ({ id: 3 })), listPurchases: noneListed })
    saved.show()
    await saved.save()
    expect(deps.alert).toHaveBeenLastCalledWith('Please select at least one product with quantity.')
    saved.form.value!.lines[0].product_id = 4
    await saved.save()
    expect(saved.form.value).toBeNull()
    expect(deps.changed).toHaveBeenCalledWith('Purchase invoice created and stock received successfully!', { purchases: true })
  })
})

describe('supplier form', () => {
  const store = () => ({
    addSupplier: vi.fn(async () => ({ success: false, message: 'The phone has already been taken.' })),
    updateSupplier: vi.fn(async () => ({ success: false })),
    deleteSupplier: vi.fn(async () => ({ success: true })),
  })

  it('stays open with the server\'s message, else the fallback', async () => {
    const actions = store()
    const form = useSupplierForm({ ...deps, confirm: () => true, deleted: vi.fn() }, actions)
    form.showCreate()
    expect(form.form.value?.code).toBe('SUP-0002')
    form.form.value!.name = 'Kohinoor Oils'
    form.form.value!.phone = '03001112223'
    await form.save()
    expect(deps.alert).toHaveBeenLastCalledWith('The phone has already been taken.')
    form.showEdit(granmoor)
    form.form.value!.phone = '0300'
    await form.save()
    expect(deps.alert).toHaveBeenLastCalledWith('Failed to update supplier')
    expect(actions.updateSupplier).toHaveBeenCalledWith(1, { code: 'SUP-0001', name: 'Granmoor', phone: '0300', email: '', address: '' })
    expect(form.form.value).not.toBeNull()
  })

  it('deletes only after a yes', async () => {
    const actions = store()
    const deleted = vi.fn(async () => undefined)
    let answer = false
    const form = useSupplierForm({ ...deps, confirm: () => answer, deleted }, actions)
    await form.remove(granmoor)
    expect(actions.deleteSupplier).not.toHaveBeenCalled()
    answer = true
    await form.remove(granmoor)
    expect(deleted).toHaveBeenCalledWith(1)
  })
})
