// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { decimal } from '@/common/decimal'
import type { sale } from '@/retail/types'
import {
  accountBalance,
  canConfirmReturn,
  defaultRefundAccount,
  refundTrace,
  returnAmounts,
  returnBody,
  returnIdOf,
  returnLinesOf,
  returnTrace,
  returnedAfter,
  returnedReadBack,
  stepDown,
  stepUp,
  type account_balance,
  type return_line,
} from './saleReturn'

const item = (fields: Record<string, unknown>) => ({ id: 1, product_name: 'Tapal Danedar 950g', quantity: 1, unit_price: 100, ...fields })

function line(fields: Partial<return_line>): return_line {
  return {
    sale_item_id: 1, product_name: 'Item', sku: '', size: null, sold_quantity: 10, already_returned: 0, max_returnable: 10,
    allow_fractional: false, quantity: 0, unit_price: 100, is_restockable: true, ...fields,
  }
}

describe('return lines of a sale', () => {
  it('reads names, SKUs, prices and flags from the item or its product', () => {
    const lines = returnLinesOf({
      items: [
        item({ id: 7, product_name: '', product: { name: 'Olpers Milk 1L', sku: 'MILK-1L', allow_fractional: 0 }, unit_price: undefined, price: '210' }),
        item({ id: 8, product_name: undefined, sku: 'RICE', product: { allow_fractional: 'true' }, quantity: '2.5', returned_quantity: '0.75' }),
      ],
    })
    expect(lines).toEqual([
      expect.objectContaining({ sale_item_id: 7, product_name: 'Olpers Milk 1L', sku: 'MILK-1L', allow_fractional: false, unit_price: 210, max_returnable: 1 }),
      expect.objectContaining({ sale_item_id: 8, product_name: 'Product', sku: 'RICE', allow_fractional: true, sold_quantity: 2.5, max_returnable: 1.75 }),
    ])
    expect(lines.every((l) => l.quantity === 0 && l.is_restockable)).toBe(true)
  })

  it.each<[string, Record<string, unknown>, string, string | null]>([
    ['its values, under the SKU of the size', { sku: 'SBR-5', variation_sku: 'SBR-5', variation_attributes: { Size: '5 kg' } }, 'SBR-5', '5 kg'],
    ['nothing more when only the size\'s SKU is known', { sku: 'SBR-5', variation_sku: 'SBR-5' }, 'SBR-5', null],
    ['the size\'s SKU when the line lists the product\'s', { sku: 'SBR', variation_sku: 'SBR-5' }, 'SBR', 'SBR-5'],
    ['nothing for the product itself', { sku: 'SBR' }, 'SBR', null],
  ])('names the size a line sold: %s', (_case, fields, sku, size) => {
    const [line] = returnLinesOf({ items: [item({ product_name: 'Sella Basmati Rice', ...fields })] })
    expect([line.sku, line.size]).toEqual([sku, size])
  })

  it.each([
    ['sold 5, 2 already back', 5, 2, 3],
    ['sold 0.3, 0.1 back (no float residue)', 0.3, 0.1, 0.2],
    ['more back than sold', 2, 3, 0],
    ['nothing recorded', undefined, undefined, 0],
  ])('the most that can come back: %s', (_case, quantity, returned, max) => {
    expect(returnLinesOf({ items: [item({ quantity, returned_quantity: returned })] })[0].max_returnable).toBe(max)
  })

  it('has no lines for a sale without items', () => {
    expect(returnLinesOf({} as sale)).toEqual([])
  })
})

describe('quantity buttons', () => {
  it.each([
    ['whole units stop at the maximum', line({ max_returnable: 3, quantity: 2 }), 3, 1],
    ['whole units at the maximum stay there', line({ max_returnable: 3, quantity: 3 }), 3, 2],
    ['fractional +0.5 is cut to the maximum', line({ allow_fractional: true, max_returnable: 1.75, quantity: 1.5 }), 1.75, 1],
    ['fractional steps keep 3 decimals', line({ allow_fractional: true, max_returnable: 5, quantity: 0.1 }), 0.6, 0],
    ['nothing goes below 0', line({ quantity: 0.4 }), 1.4, 0],
  ])('%s', (_case, start, up, down) => {
    expect([stepUp(start), stepDown(start)]).toEqual([up, down])
  })
})

describe('what a return is worth', () => {
  const sold = (...lines: [number, number][]) => lines.map(([quantity, unit_price], i) => line({ sale_item_id: i + 1, quantity, unit_price }))

  it.each([
    ['gross 1000 against 600 due', sold([2, 500]), { due_amount: 600 }, [1000, 600, 400]],
    ['gross 500 against 800 due', sold([1, 500]), { due_amount: 800 }, [500, 500, 0]],
    ['a negative due counts as 0', sold([1, 500]), { due_amount: -250 }, [500, 0, 500]],
    ['no due', sold([1, 500]), {}, [500, 0, 500]],
    ['each quantity to 3 decimals, the running sum to 2', sold([0.3333, 10], [1, 20]), {}, [23.33, 0, 23.33]],
    ['a fractional line', sold([1.25, 333.33]), { due_amount: '100.5' }, [416.66, 100.5, 316.16]],
    ['lines without a quantity', sold([0, 500], [-1, 20]), { due_amount: 100 }, [0, 0, 0]],
  ])('%s', (_case, lines, sale, [gross, offset, net]) => {
    expect(returnAmounts(lines, sale)).toEqual({ grossReturnValue: gross, khataOffset: offset, netRefund: net })
  })

  it.each([
    ['10 % off: a line of 400 is worth 360', sold([2, 200]), { subtotal: 1000, discount: 100 }, 360],
    ['a third off, rounded down to the paisa', sold([1, 1]), { subtotal: 3, discount: 1 }, 0.66],
    ['a discount above the subtotal leaves nothing', sold([1, 500]), { subtotal: 500, discount: 600 }, 0],
    ['without a subtotal the discount cannot be shared', sold([1, 500]), { discount: 50 }, 500],
  ])('a discounted sale: %s', (_case, lines, sale, gross) => {
    expect(returnAmounts(lines, sale).grossReturnValue).toBe(gross)
  })

  it('never pays back more than was paid, however the goods come back', () => {
    const sale = { subtotal: 300, discount: 100 }
    const one = (unit: number) => returnAmounts(sold([1, 100]), sale).grossReturnValue * unit
    // Three separate returns of one item each, and one return of all three.
    expect(one(3)).toBeLessThanOrEqual(200)
    expect(returnAmounts(sold([3, 100]), sale).grossReturnValue).toBe(200)
  })
})

describe('request bodies', () => {
  it('sends the lines with a quantity, in line order, with 3 decimals and their condition', () => {
    const lines = [
      line({ sale_item_id: 11, quantity: 0 }),
      line({ sale_item_id: 12, quantity: 1.23456, is_restockable: false }),
      line({ sale_item_id: 13, quantity: 2 }),
    ]
    expect(returnBody(lines, 'Wrong size')).toEqual({
      items: [
        { sale_item_id: 12, quantity: 1.235, is_restockable: false, return_reason: 'Wrong size' },
        { sale_item_id: 13, quantity: 2, is_restockable: true, return_reason: 'Wrong size' },
      ],
      reason: 'Wrong size',
    })
    // Keys go in this order on the wire.
    expect(Object.keys(returnBody(lines, '')!.items[0])).toEqual(['sale_item_id', 'quantity', 'is_restockable', 'return_reason'])
  })

  it('fills an empty reason on every item and on the return', () => {
    const body = returnBody([line({ quantity: 1 }), line({ sale_item_id: 2, quantity: 1 })], '')!
    expect(body.items.map((i) => i.return_reason)).toEqual(['Customer return', 'Customer return'])
    expect(body.reason).toBe('Return processed from sales counter')
  })

  it('has no body when no line has a quantity', () => {
    expect(returnBody([line({ quantity: 0 }), line({ quantity: '' as unknown as number })], 'x')).toBeNull()
  })
})

describe('confirming a return', () => {
  it.each([
    ['a quantity on one line', [line({ quantity: 0 }), line({ quantity: 2 })], true],
    ['goods sold at a price of 0', [line({ quantity: 1, unit_price: 0 })], true],
    ['a fractional quantity', [line({ quantity: 0.25, allow_fractional: true })], true],
    ['no quantity anywhere', [line({ quantity: 0 }), line({ quantity: 0 })], false],
    ['a negative or empty entry', [line({ quantity: -1 }), line({ quantity: '' as unknown as number })], false],
    ['no lines', [], false],
  ])('%s: %s', (_case, lines, allowed) => {
    expect(canConfirmReturn(lines)).toBe(allowed)
  })

  it('a sale discounted to nothing takes its goods back with a refund of 0', () => {
    const lines = [line({ sale_item_id: 5, quantity: 2, unit_price: 250 })]
    const sale = { subtotal: 500, discount: 500, due_amount: 0 }
    expect(returnAmounts(lines, sale)).toEqual({ grossReturnValue: 0, khataOffset: 0, netRefund: 0 })
    expect(canConfirmReturn(lines)).toBe(true)
    expect(returnBody(lines, '')?.items).toEqual([{ sale_item_id: 5, quantity: 2, is_restockable: true, return_reason: 'Customer return' }])
  })
})

describe('the refund account', () => {
  const account = (id: number, type: string, is_default: unknown) => ({ id, name: `A${id}`, type, is_default } as never)

  it.each([
    ['the default cash drawer', [account(1, 'bank', true), account(2, 'cash', false), account(3, 'cash', 1)], 3],
    ['else the first listed', [account(4, 'bank', true), account(5, 'cash', false)], 4],
    ['none when nothing is listed', [], null],
  ])('%s', (_case, accounts, id) => {
    expect(defaultRefundAccount(accounts)?.id ?? null).toBe(id)
  })
})

describe('the id of the created return', () => {
  it.each([
    ['a bare record', { id: 9, sale_id: 3 }, 9],
    ['a wrapped record', { data: { id: 'r-10' }, message: 'Return recorded', id: 99 }, 'r-10'],
    ['a wrapper without an id falls back to the top', { data: {}, id: 12 }, 12],
    ['no id at all', { message: 'ok' }, null],
    ['an empty id', { id: '' }, null],
    ['no body', null, null],
  ])('%s', (_case, body, id) => {
    expect(returnIdOf(body)).toBe(id)
  })
})

describe('a lost return read back from the sale', () => {
  // Two lines of a sale: tea (2 returned before) and rice by weight (0.1 returned before).
  const opened = [line({ sale_item_id: 1, product_name: 'Tea', already_returned: 2 }), line({ sale_item_id: 2, product_name: 'Rice', already_returned: 0.1, allow_fractional: true })]
  const body = (tea: number, rice: number) => returnBody([line({ sale_item_id: 1, quantity: tea }), line({ sale_item_id: 2, quantity: rice, allow_fractional: true })], '')!
  const held = (tea: unknown, rice: unknown, more: Record<string, unknown>[] = []): sale => ({ id: 5, items: [item({ id: 1, returned_quantity: tea }), item({ id: 2, returned_quantity: rice }), ...more] }) as sale

  it.each([
    ['every line grew by what was sent (in decimals, and as text)', body(1, 0.2), held('3', 0.3), new Map(), 'recorded'],
    ['no line grew', body(1, 0.2), held(2, 0.1), new Map(), 'absent'],
    ['a line sent nothing of grew by a return made elsewhere', body(1, 0), held(3, 0.5), new Map(), 'moved'],
    ['the line sent grew by more than was sent', body(1, 0), held(4, 0.1), new Map(), 'moved'],
    ['a line is no longer listed', body(1, 0), ({ id: 5, items: [item({ id: 1, returned_quantity: 3 })] }) as sale, new Map(), 'moved'],
    ['grown from a return this screen saw recorded since the list was read', body(1, 0), held(4, 0.1), new Map([['1', 3]]), 'recorded'],
    ['not grown past what this screen saw recorded', body(1, 0), held(3, 0.1), new Map([['1', 3]]), 'absent'],
    ['a list read since the recorded return starts from its own figures', body(1, 0), held(3, 0.1), new Map([['1', 1]]), 'recorded'],
  ] as const)('%s', (_case, sent, now, seen, kind) => {
    expect(returnTrace(opened, seen, now, sent).kind).toBe(kind)
  })

  it('names the lines that moved, and counts on from where a recorded return left them', () => {
    expect(returnTrace(opened, new Map(), held(3, 0.5), body(1, 0))).toEqual({ kind: 'moved', lines: [{ product_name: 'Rice', before: 0.1, sent: 0, now: 0.5 }] })
    expect([...returnedAfter(opened, new Map([['1', 3]]), body(1, 0.2))]).toEqual([['1', 4], ['2', 0.3]])
  })
})

describe('the lines as the sale was read back', () => {
  it('show each line returned as the server holds it, and what may still come back', () => {
    const opened = [line({ sale_item_id: 1, sold_quantity: 3, already_returned: 0, max_returnable: 3, quantity: 1 }), line({ sale_item_id: 2, sold_quantity: 2.5, already_returned: 0.75, max_returnable: 1.75, quantity: 0.5 })]
    const held = { id: 5, items: [item({ id: 1, quantity: 3, returned_quantity: '1' }), item({ id: 2, quantity: 2.5, returned_quantity: 1.25 })] } as sale
    expect(returnedReadBack(opened, held).map((l) => [l.already_returned, l.max_returnable, l.quantity])).toEqual([[1, 2, 1], [1.25, 1.25, 0.5]])
  })

  it('keep the figures of a line the sale no longer lists', () => {
    const opened = [line({ sale_item_id: 9, already_returned: 2, max_returnable: 8 })]
    expect(returnedReadBack(opened, { id: 5, items: [item({ id: 1, returned_quantity: 4 })] } as sale)).toEqual(opened)
  })
})

describe('the balance of an account', () => {
  const exact = (text: string) => ({ kind: 'exact', value: decimal(text) })
  it.each([
    ['`balance` first', { balance: 120.5, current_balance: 99 }, exact('120.5')],
    ['`current_balance` when the server lists only that', { current_balance: 49835.004 }, exact('49835.004')],
    ['`current_balance` when `balance` is null', { balance: null, current_balance: '700.25' }, exact('700.25')],
    ['`current_balance` when `balance` reads as no figure', { balance: 'n/a', current_balance: 5 }, exact('5')],
    ['a figure of 0 is a balance, not a missing one', { balance: 0, current_balance: 900 }, exact('0')],
    ['decimal text exact to the last digit', { balance: '123456789012345678.25' }, exact('123456789012345678.25')],
    ['neither listed', {}, { kind: 'none' }],
    ['both null or blank', { balance: null, current_balance: ' ' }, { kind: 'none' }],
    ['a number just below ten trillion still carries its paisas', { balance: 9999999999999.99 }, exact('9999999999999.99')],
    ['a number of ten trillion or more may have lost them', { balance: 1e13 }, { kind: 'coarse', value: decimal('10000000000000') }],
    ['1e20, where a refund would not change the number', { current_balance: 1e20 }, { kind: 'coarse', value: decimal('100000000000000000000') }],
    ['a large negative number too', { balance: -2e15 }, { kind: 'coarse', value: decimal('-2000000000000000') }],
  ] as const)('%s', (_case, account, balance) => {
    expect(accountBalance(account as never)).toEqual(balance)
  })
})

describe('a lost payout read back from the balance of its account', () => {
  const exact = (text: string): account_balance => ({ kind: 'exact', value: decimal(text) })
  const coarse = (n: number): account_balance => ({ kind: 'coarse', value: decimal(n) })
  const none: account_balance = { kind: 'none' }

  it.each([
    ['lower by exactly the payout', exact('50000'), exact('49915'), 85, 'recorded'],
    ['lower by exactly the payout, in paisas a float would not subtract exactly', exact('1000.10'), exact('999.80'), 0.3, 'recorded'],
    ['unchanged', exact('50000'), exact('50000.00'), 85, 'absent'],
    ['lower by the payout and another payment', exact('50000'), exact('48715'), 85, 'moved'],
    ['lower by another payment alone', exact('50000'), exact('48800'), 85, 'moved'],
    ['higher: money came in meanwhile', exact('50000'), exact('50500'), 85, 'moved'],
    ['lower by twice the payout', exact('50000'), exact('49830'), 85, 'moved'],
    ['lower by the payout less a fraction of a paisa', exact('50335'), exact('49835.004'), 500, 'moved'],
    ['no balance listed when it was sent, one now', none, exact('49915'), 85, 'blind'],
    ['no balance listed when it was sent, nor read now', none, null, 85, 'blind'],
    ['a balance too large to show the payout, unchanged', coarse(1e20), coarse(1e20), 500, 'blind'],
    ['a balance too large to show the payout, as sent', coarse(1e20), exact('99999999999999999500'), 500, 'blind'],
    ['read as too large after it was sent', exact('50000'), coarse(1e20), 85, 'blind'],
    ['listed without a balance after it was sent', exact('50000'), none, 85, 'unread'],
    ['not read after it was sent', exact('50000'), null, 85, 'unread'],
  ] as const)('%s', (_case, before, now, amount, trace) => {
    expect(refundTrace(before, now, amount)).toBe(trace)
  })
})
