// @vitest-environment node
import { afterEach, describe, expect, it, vi } from 'vitest'
import type { user } from '@/session/user'
import { canSeeCosts, filterRows, indexRows, prepareIndex, priority, productLine, readIntelligence, stockRowFields, velocityRowFields } from './reorderRules'

afterEach(() => localStorage.clear())

describe('the reply as the page reads it', () => {
  it.each([
    ['nothing', null],
    ['an empty object', {}],
    ['a demo query answer', { data: [], message: 'Demo sandbox query' }],
    ['sections of the wrong kind', { reorder_analytics: [], sales_velocity: 'x', dead_stock: 5 }],
  ])('from %s shows zeros and no rows', (_case, body) => {
    expect(readIntelligence(body)).toEqual({
      reorder_analytics: { total_requiring_reorder: 0, critical_count: 0, total_deficit_units: 0, estimated_reorder_value: 0, items: [] },
      sales_velocity: { days: 30, products_count: 0, rankings: [] },
      dead_stock: { days: 30, dead_stock_count: 0, total_dead_quantity: 0, total_locked_capital: 0, items: [] },
    })
  })

  it('keeps the sections it has and fills only the missing one (a reply without dead stock)', () => {
    const read = readIntelligence({
      reorder_analytics: { total_requiring_reorder: 2, critical_count: 1, items: [{ inventory_id: 1 }] },
      sales_velocity: { days: 60, products_count: 3, rankings: [{ product_id: 9 }] },
    })
    expect(read.reorder_analytics).toEqual({ total_requiring_reorder: 2, critical_count: 1, total_deficit_units: 0, estimated_reorder_value: 0, items: [{ inventory_id: 1 }] })
    expect(read.sales_velocity).toEqual({ days: 60, products_count: 3, rankings: [{ product_id: 9 }] })
    expect(read.dead_stock).toEqual({ days: 30, dead_stock_count: 0, total_dead_quantity: 0, total_locked_capital: 0, items: [] })
  })
})

describe('figures', () => {
  it.each([
    [{ is_out_of_stock: true }, 'Critical (Out of Stock)', 'high'],
    [{ is_out_of_stock: 1 }, 'Critical (Out of Stock)', 'high'],
    [{ is_out_of_stock: false }, 'Needs Reorder', 'medium'],
    [{}, 'Needs Reorder', 'medium'],
  ])('priority of %j is %s', (row, label, level) => {
    expect(priority({ inventory_id: 1, ...row })).toEqual({ label, level })
  })

  it('names the SKU and unit under the product, with a dash for what is missing', () => {
    expect(productLine({ sku: 'MM-0001', unit: 'kg' })).toBe('SKU: MM-0001 | Unit: kg')
    expect(productLine({ sku: null })).toBe('SKU: — | Unit: —')
  })
})

describe('the search', () => {
  const reorder = indexRows(
    [
      { inventory_id: 1, product_name: 'Super Basmati Rice', sku: 'MM-0001', branch_name: 'Clifton Outlet' },
      { inventory_id: 2, product_name: 'Gold Danedar Tea', sku: 'MM-0002', branch_name: 'Tariq Road' },
      { inventory_id: 3, product_name: 'Dal Chana', sku: null, branch_name: null },
    ],
    stockRowFields,
  )
  const velocity = indexRows(
    [
      { product_id: 1, product_name: 'Super Basmati Rice', sku: 'MM-0001' },
      { product_id: 2, product_name: 'Gold Danedar Tea', sku: 'MM-0002' },
    ],
    velocityRowFields,
  )
  const ids = (rows: readonly { inventory_id?: unknown; product_id?: unknown }[]) => rows.map((row) => row.inventory_id ?? row.product_id)

  it.each([
    ['', [1, 2, 3], [1, 2]],
    ['   ', [1, 2, 3], [1, 2]],
    ['  BASMATI ', [1], [1]],
    ['mm-0002', [2], [2]],
    // a branch name matches stock rows only: velocity rows carry no branch
    ['clifton', [1], []],
    // never across two fields, nor from one row into the next
    ['rice mm', [], []],
    ['outletgold', [], []],
    ['outlet\u0001gold', [], []],
    // a text holding the break between fields is looked for in each row
    ['rice\u0001mm-0001', [1], [1]],
    ['xyz', [], []],
  ])('%j finds reorder rows %j and velocity rows %j', (text, reorderIds, velocityIds) => {
    expect([ids(filterRows(reorder, text)), ids(filterRows(velocity, text))]).toEqual([reorderIds, velocityIds])
  })

  it('reads no row\'s fields while the rows are shown unfiltered, and reads them once for every later search', () => {
    const fields = vi.fn(stockRowFields)
    const index = indexRows([{ inventory_id: 1, product_name: 'Gold Danedar Tea', sku: 'MM-0002', branch_name: 'Tariq Road' }], fields)
    expect(filterRows(index, ' ')).toHaveLength(1)
    expect(fields).not.toHaveBeenCalled()
    prepareIndex(index)
    expect([filterRows(index, 'gold'), filterRows(index, 'tariq'), filterRows(index, 'x')].map((rows) => rows.length)).toEqual([1, 1, 0])
    expect(fields).toHaveBeenCalledTimes(1)
  })
})

describe('who sees costs', () => {
  const person = (fields: Partial<user>): user => ({ id: 1, ...fields })

  it.each([
    ['the owner', person({ role: 'Business Owner' }), true],
    ['a manager granted "view product costs"', person({ role: 'Branch Manager', permissions: ['view product costs'] }), true],
    ['a manager without it', person({ role: 'Branch Manager' }), false],
    ['an inventory manager (not in the built-in set)', person({ role: 'Inventory Manager' }), false],
    ['a salesperson', person({ role: 'Salesperson', permissions: ['create sales'] }), false],
    ['nobody signed in', null, false],
  ])('%s: %s', (_case, who, sees) => {
    expect(canSeeCosts(who)).toBe(sees)
  })

  it('ignores what any page script wrote under "user", and lets the demo (run by its owner) see them', () => {
    localStorage.setItem('user', JSON.stringify({ role: 'Business Owner' }))
    expect(canSeeCosts(person({ role: 'Salesperson' }))).toBe(false)
    localStorage.setItem('qivo_demo_mode', 'multi')
    expect(canSeeCosts(null)).toBe(true)
  })
})
