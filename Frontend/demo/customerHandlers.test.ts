import { describe, expect, it } from 'vitest'
import { at, MemoryStorage, testSandbox, type TestSandbox } from './sandbox.testkit'
import type { customer_ledger } from './customerHandlers'
import type { customer, customer_payment, sale } from './records'
import { sumMoney } from '@/common/money'

const NOW = at(2026, 11, 15, 12, 30)

async function drawer(s: ReturnType<typeof testSandbox>): Promise<number> {
  return (await s.request('get', '/financial-accounts')).data[0].balance
}

describe('customers', () => {
  it('are listed with every balance synonym filled in, and the purchases and payments of their records', async () => {
    const s = testSandbox('single', NOW)
    const [first] = (await s.request('get', '/customers')).data
    const bought = s.state().sales.filter((x) => x.customer_id === 1)
    const instalments = s.state().customer_payments.filter((p) => p.customer_id === 1)
    expect([bought.length > 0, instalments.length > 0]).toEqual([true, true])
    const purchases = sumMoney(bought.map((x) => x.total_amount))
    const received = sumMoney([...bought.map((x) => x.paid_amount), ...instalments.map((p) => p.amount)])
    expect(first).toMatchObject({
      id: 1, current_balance: 3500, balance: 3500, outstanding: 3500, credit_limit: 25000, creditLimit: 25000,
      sales: purchases, total_purchases: purchases, received, total_paid: received, status: 'active',
    })
  })

  describe('the purchases and payments of one customer read alike on the list, the ledger and the customers report', () => {
    type views = { list: number[]; ledger: number[]; report: number[] }
    async function figures(s: TestSandbox, id: number): Promise<views> {
      const listed = ((await s.request('get', '/customers')).data as customer[]).find((c) => c.id === id)!
      const ledger = ((await s.request('get', `/customers/${id}/ledger`)).data as customer_ledger).customer!
      const row = ((await s.request('get', '/reports/customers')).data.customers as { id: number; sales_volume: number; payments_collected: number }[]).find((r) => r.id === id)!
      return {
        list: [Number(listed.total_purchases), Number(listed.sales), Number(listed.received)],
        ledger: [Number(ledger.total_purchases), Number(ledger.sales), Number(ledger.received)],
        report: [row.sales_volume, row.sales_volume, row.payments_collected],
      }
    }
    const rice = { product_id: 1, quantity: 2, unit_price: 412.5 }

    it.each<[string, (s: TestSandbox) => Promise<number>, number, number]>([
      ['a khata sale to a seeded customer', async (s) => {
        await s.request('post', '/sales', { payment_method: 'Khata', customer_id: 1, items: [rice] })
        return 1
      }, 825, 0],
      ['a cash sale to a seeded customer', async (s) => {
        await s.request('post', '/sales', { payment_method: 'Cash', customer_id: 2, items: [rice] })
        return 2
      }, 825, 825],
      ['a khata sale to a customer added in the demo', async (s) => {
        const id = (await s.request('post', '/customers', { name: 'Zara Khan', phone: '03001234567' })).data.id as number
        await s.request('post', '/sales', { payment_method: 'Khata', customer_id: id, items: [rice] })
        return id
      }, 825, 0],
      ['an instalment received', async (s) => {
        await s.request('post', '/customers/3/payments', { amount: 300, payment_method: 'Online' })
        return 3
      }, 0, 300],
      ['an instalment received and reversed', async (s) => {
        const paid = (await s.request('post', '/customers/4/payments', { amount: 300, payment_method: 'Cash' })).data.data
        await s.request('post', `/customer-payments/${paid.id}/reverse`, { reason: 'Bounced' })
        return 4
      }, 0, 0],
    ])('%s', async (_, act, bought, paid) => {
      const s = testSandbox('single', NOW)
      const before = new Map<number, views>()
      for (const id of [1, 2, 3, 4]) before.set(id, await figures(s, id))
      const id = await act(s)
      const after = await figures(s, id)
      expect(after.ledger).toEqual(after.list)
      expect(after.report).toEqual(after.list)
      const [purchases, , received] = before.get(id)?.list ?? [0, 0, 0]
      expect(after.list).toEqual([purchases + bought, purchases + bought, received + paid])
    })
  })

  describe('are listed with the moment of their last sale or payment', () => {
    const LATER = at(2026, 11, 15, 18, 0)
    const rice = { product_id: 1, quantity: 1, unit_price: 400 }
    const lastOf = async (s: TestSandbox, id: number) =>
      ((await s.request('get', '/customers')).data as customer[]).find((c) => c.id === id)?.last_transaction_at

    it.each<[string, (s: TestSandbox) => Promise<number>, string | undefined]>([
      ['a khata sale today', async (s) => {
        await s.request('post', '/sales', { payment_method: 'Khata', customer_id: 1, items: [rice] })
        return 1
      }, LATER.toISOString()],
      ['an instalment today', async (s) => {
        await s.request('post', '/customers/2/payments', { amount: 100, payment_method: 'Cash' })
        return 2
      }, LATER.toISOString()],
      // A reversed instalment is not counted, as it is not counted among the payments.
      ['an instalment reversed', async (s) => {
        const paid = (await s.request('post', '/customers/3/payments', { amount: 100, payment_method: 'Cash' })).data.data
        await s.request('post', `/customer-payments/${paid.id}/reverse`, { reason: 'Bounced' })
        return 3
      }, 'before'],
      ['nothing yet, for a customer added today', async (s) => (await s.request('post', '/customers', { name: 'Zara Khan', phone: '0300' })).data.id, undefined],
    ])('after %s', async (_, act, expected) => {
      const s = testSandbox('single', NOW)
      const before = new Map([1, 2, 3, 4].map((id) => [id, '']))
      for (const id of before.keys()) before.set(id, (await lastOf(s, id))!)
      // The seeded customers have a history, which ends before LATER.
      expect([...before.values()].every((moment) => Date.parse(moment) < LATER.getTime())).toBe(true)
      s.setNow(LATER)
      const id = await act(s)
      const last = await lastOf(s, id)
      expect(last).toBe(expected === 'before' ? before.get(id) : expected)
      // The ledger's customer is the listed one.
      expect(((await s.request('get', `/customers/${id}/ledger`)).data as customer_ledger).customer?.last_transaction_at).toBe(last)
    })
  })

  it('added are kept in the document and answered as the record, owing their opening balance', async () => {
    const s = testSandbox('single', NOW)
    const reply = await s.request('post', '/customers', { name: ' Ayesha Khan ', phone: '03001112233', secondary_phone: '', address: 'Johar Town' })
    expect(reply.status).toBe(201)
    expect(reply.data).toMatchObject({
      id: 5, name: 'Ayesha Khan', phone: '03001112233', secondary_phone: null, address: 'Johar Town', type: 'regular',
      current_balance: 0, balance: 0, total_purchases: 0, received: 0, status: 'active', created_at: NOW.toISOString(),
    })
    const opened = (await s.request('post', '/customers', { name: 'Shop 12', opening_balance: '1500.5', credit_limit: 30000, type: 'business' })).data
    expect(opened).toMatchObject({ id: 6, current_balance: 1500.5, outstanding: 1500.5, credit_limit: 30000, type: 'business' })
    const listed = (await s.request('get', '/customers')).data as { id: number; name: string }[]
    expect(listed.map((c) => c.id)).toEqual([6, 5, 1, 2, 3, 4])
  })

  it('changed keep their balance; deleted leave the list', async () => {
    const s = testSandbox('single', NOW)
    const changed = await s.request('put', '/customers/3', { name: 'Bilal Ch.', phone: '03111111111', current_balance: 0, balance: 0 })
    expect(changed.data).toMatchObject({ id: 3, name: 'Bilal Ch.', phone: '03111111111', current_balance: 2100 })
    expect(s.state().customers.find((c) => c.id === 3)).toMatchObject({ name: 'Bilal Ch.', current_balance: 2100 })
    expect((await s.request('delete', '/customers/3')).data).toEqual({ message: 'Customer deleted successfully' })
    expect(s.state().customers.map((c) => c.id)).toEqual([1, 2, 4])
  })

  it('survive the document being read again from storage', async () => {
    const storage = new MemoryStorage()
    const first = testSandbox('single', NOW, storage)
    await first.request('post', '/customers', { name: 'Kept' })
    await first.request('put', '/customers/1', { address: 'New Address' })
    await first.request('delete', '/customers/2')
    const second = testSandbox('single', NOW, storage)
    const list = (await second.request('get', '/customers')).data as { id: number; name: string; address: string }[]
    expect(list.map((c) => c.id)).toEqual([5, 1, 3, 4])
    expect(list[1].address).toBe('New Address')
  })

  it.each([
    ['post', '/customers', { name: '  ' }, 422],
    ['put', '/customers/1', { name: '' }, 422],
    ['put', '/customers/99', { name: 'x' }, 404],
    ['delete', '/customers/99', undefined, 404],
  ])('%s %s %j is refused with %i and changes nothing', async (method, path, body, status) => {
    const s = testSandbox('single', NOW)
    const before = JSON.stringify(s.state().customers)
    const reply = await s.settle(method, path, body)
    expect(reply.status).toBe(status)
    if (status === 422) expect(reply.data).toMatchObject({ message: 'The name field is required.', errors: { name: ['The name field is required.'] } })
    expect(JSON.stringify(s.state().customers)).toBe(before)
  })
})

describe('customer payments', () => {
  it('lower the balance, count as received and put cash in the drawer', async () => {
    const s = testSandbox('single', NOW)
    const cash = await drawer(s)
    const reply = await s.request('post', '/customers/1/payments', { amount: 500, payment_method: 'Cash', date: '2020-01-01', notes: 'x' })
    expect([reply.status, reply.data.message]).toEqual([201, 'Payment recorded successfully'])
    expect(reply.data.data).toMatchObject({
      id: `demo_cust_pay_${NOW.getTime()}`, customer_id: 1, amount: 500, payment_method: 'Cash', date: '2026-11-15',
      created_at: NOW.toISOString(), notes: 'Khata installment payment received (Cash)',
    })
    expect(s.state().customers[0]).toMatchObject({ current_balance: 3000, balance: 3000, outstanding: 3000, received: 500, total_paid: 500 })
    expect(await drawer(s)).toBe(cash + 500)
    await s.request('post', '/customers/1/payments', { amount: 100, payment_method: 'Online' })
    expect(await drawer(s)).toBe(cash + 500)
  })

  it('are dated on the shop\'s calendar day, the last entry of the ledger, also at 00:30 when the UTC date is still yesterday', async () => {
    const s = testSandbox('single', at(2026, 11, 16, 0, 30))
    const paid = (await s.request('post', '/customers/1/payments', { amount: 200, payment_method: 'Online' })).data.data
    expect(paid.date).toBe('2026-11-16')
    const ledger = (await s.request('get', '/customers/1/ledger')).data as customer_ledger
    expect(ledger.ledger.at(-1)).toMatchObject({ id: paid.id, date: '2026-11-16', credit: 200 })
  })

  it('of a customer added at 00:30 stand on the shop\'s day from the opening balance on', async () => {
    const s = testSandbox('single', at(2026, 11, 16, 0, 30))
    const added = (await s.request('post', '/customers', { name: 'Sana', phone: '0311', opening_balance: 800 })).data
    const ledger = (await s.request('get', `/customers/${added.id}/ledger`)).data as customer_ledger
    expect(ledger.ledger[0]).toMatchObject({ type: 'Opening Balance', date: '2026-11-16', debit: 800, running_balance: 800 })
  })

  it('are referenced in the ledger by a receipt number, never by the sandbox\'s id', async () => {
    const s = testSandbox('single', NOW)
    const paid = (await s.request('post', '/customers/1/payments', { amount: 200, payment_method: 'Cash' })).data.data
    const entries = ((await s.request('get', '/customers/1/ledger')).data as customer_ledger).ledger.filter((e) => e.is_payment)
    expect(entries.length).toBeGreaterThan(1)
    expect(entries.filter((e) => !/^RCV-\d{6}-\d{4}$/.test(e.reference))).toEqual([])
    expect(entries.find((e) => e.payment_id === paid.id)!.reference).toBe(`RCV-202611-${String(NOW.getTime()).slice(-4)}`)
    expect(entries.find((e) => e.payment_id === 'demo_cust_pay_300')!.reference).toBe('RCV-202605-0300')
    // The reversal still finds the payment by its id.
    await s.request('post', `/customer-payments/${paid.id}/reverse`, { reason: 'Wrong account' })
    const voided = ((await s.request('get', '/customers/1/ledger')).data as customer_ledger).ledger.find((e) => e.payment_id === paid.id)!
    expect([voided.type, voided.reference]).toEqual(['Payment Voided', `RCV-202611-${String(NOW.getTime()).slice(-4)}`])
  })

  it('larger than the balance leave it at 0 and the account active', async () => {
    const s = testSandbox('single', NOW)
    await s.request('post', '/customers/1/payments', { amount: 5000, payment_method: 'Cash' })
    expect(s.state().customers[0]).toMatchObject({ current_balance: 0, status: 'active', received: 5000 })
  })

  it('reversed put back exactly what they took off the balance, once', async () => {
    const s = testSandbox('single', NOW)
    const cash = await drawer(s)
    const paid = (await s.request('post', '/customers/1/payments', { amount: 5000, payment_method: 'cash' })).data.data
    const reversed = await s.request('post', `/customer-payments/${paid.id}/reverse`, { reason: 'Bounced' })
    expect(reversed.data).toMatchObject({ id: paid.id, status: 'voided', reversal_reason: 'Bounced' })
    expect(s.state().customers[0]).toMatchObject({ current_balance: 3500, balance: 3500, outstanding: 3500, received: 0, status: 'outstanding' })
    expect(await drawer(s)).toBe(cash)
    await s.request('post', `/customer-payments/${paid.id}/reverse`, {})
    expect(s.state().customers[0].current_balance).toBe(3500)
    expect(await drawer(s)).toBe(cash)
  })

  it('reversed never take the drawer below 0, and a payment of the generated history restores its amount', async () => {
    const s = testSandbox('single', NOW)
    await s.request('post', '/cash-register-sessions/open', { opening_float: 100 })
    const reply = await s.request('post', '/customer-payments/demo_cust_pay_300/reverse', {})
    expect(reply.data).toMatchObject({ customer_id: 1, amount: 1500, status: 'voided', reversal_reason: 'Payment reversed by user' })
    expect(s.state().customers[0].current_balance).toBe(5000)
    expect(await drawer(s)).toBe(0)
  })

  it('of an unknown id answer "Payment reversed" and store nothing', async () => {
    const s = testSandbox('single', NOW)
    await s.request('get', '/customers')
    const writes = s.storage.writes
    expect((await s.request('post', '/customer-payments/nope/reverse')).data).toEqual({ message: 'Payment reversed' })
    expect(s.storage.writes).toBe(writes)
  })

  it('are listed per customer under the customer', async () => {
    const s = testSandbox('single', NOW)
    const mine = (await s.request('get', '/customers/2/payments')).data as { customer_id: number }[]
    expect(mine.length).toBeGreaterThan(0)
    expect(mine.every((p) => p.customer_id === 2)).toBe(true)
    expect((await s.request('get', '/khata')).data.length).toBeGreaterThan(mine.length)
  })
})

describe('the ledger', () => {
  it('runs from the opening balance through credit sales and payments, oldest first', async () => {
    const s = testSandbox('single', NOW)
    const ledger = (await s.request('get', '/customers/1/ledger')).data as customer_ledger
    expect(ledger.ledger[0]).toMatchObject({ id: 'opening-1', type: 'Opening Balance', reference: 'OPENING', debit: 3500, credit: 0, date: '2026-01-01', running_balance: 3500 })
    const dates = ledger.ledger.map((e) => e.date)
    expect([...dates].sort()).toEqual(dates)
    let sum = 0
    for (const entry of ledger.ledger) {
      sum += entry.debit - entry.credit
      expect(entry.running_balance).toBe(Math.round(sum * 100) / 100)
    }
    expect(ledger.outstanding).toBe(Math.max(0, sum))
    const sale = ledger.ledger.find((e) => e.type === 'Credit Sale')!
    expect(sale).toMatchObject({ reference: expect.stringMatching(/^INV-2026\d{2}-\d{4}$/), notes: `Credit Sale invoice #${sale.reference}`, credit: 0 })
    expect(ledger.ledger.find((e) => e.type === 'Payment Received')).toMatchObject({ is_payment: true, debit: 0, status: 'posted' })
  })

  it('shows a voided payment with no credit, and a customer without opening balance starts with a credit sale', async () => {
    const s = testSandbox('single', NOW)
    const state = s.state()
    state.customers[2].opening_balance = 0
    await s.request('post', '/customer-payments/demo_cust_pay_300/reverse', { reason: 'Wrong account' })
    const ledger = (await s.request('get', '/customers/1/ledger')).data as customer_ledger
    expect(ledger.ledger.find((e) => e.id === 'demo_cust_pay_300')).toMatchObject({ type: 'Payment Voided', credit: 0, status: 'voided', notes: 'VOIDED: Wrong account' })
    const third = (await s.request('get', '/customers/3/ledger')).data as customer_ledger
    expect(third.ledger[0].type).toBe('Credit Sale')
    expect((await s.request('get', '/customers/99/ledger')).data).toEqual({ customer: null, outstanding: 0, credit: 0, ledger: [] })
  })

  // 19:30 UTC on the 14th is 00:30 on the 15th in the shop.
  it.each([
    ['a sale dated', 'sale', { date: '2026-11-10' }, '2026-11-10'],
    ['a sale with an empty date', 'sale', { date: '' }, '2026-11-15'],
    ['a sale without a date', 'sale', {}, '2026-11-15'],
    ['a payment dated', 'payment', { date: '2026-11-10' }, '2026-11-10'],
    ['a payment with an empty date', 'payment', { date: '' }, '2026-11-15'],
    ['a payment without a date', 'payment', {}, '2026-11-15'],
  ])('dates %s by its date, else by the shop\'s day of its time', async (_, kind, dated, day) => {
    const s = testSandbox('single', NOW)
    const state = s.state()
    const created_at = '2026-11-14T19:30:00.000Z'
    const record: Record<string, unknown> =
      kind === 'sale'
        ? { ...state.sales[0], id: 'x1', invoice_number: 'INV-X1', customer_id: 1, payment_method: 'Khata', due_amount: 75, status: 'completed' }
        : { ...state.customer_payments[0], id: 'x1', customer_id: 1, amount: 75, status: 'posted' }
    delete record.date
    Object.assign(record, { created_at }, dated)
    if (kind === 'sale') state.sales.unshift(record as unknown as sale)
    else state.customer_payments.unshift(record as unknown as customer_payment)
    const ledger = (await s.request('get', '/customers/1/ledger')).data as customer_ledger
    expect(ledger.ledger.find((e) => e.id === (kind === 'sale' ? 'sale-x1' : 'x1'))).toMatchObject({ date: day, created_at })
  })
})
