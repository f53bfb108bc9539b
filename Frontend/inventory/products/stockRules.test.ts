// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { sortRows } from '@/common/sorting'
import { INDEXED_FROM } from '@/common/textIndex'
import type { product } from '@/retail/types'
import {
  anyFilterSet,
  createRowsFilter,
  emptyFilters,
  filterRows,
  marginOf,
  marginText,
  prepareRows,
  sortedRows,
  stockFigures,
  stockPreset,
  type product_filters,
} from './stockRules'

const p = (id: number, fields: Partial<product> & Record<string, unknown> = {}) =>
  ({ id, name: `P${id}`, sku: `SKU-${id}`, barcode: `89${id}`, category: '', subcategory: '', brand: '', cost: 0, price: 0, stock: 0, minStock: 0, unit: 'pcs', active: true, ...fields }) as product

describe('stock status and the bands the figures count', () => {
  it.each([
    ['stock 0', 0, 5, 'Out of Stock', 'out_of_stock'],
    ['stock 7, minimum 0 (threshold 10)', 7, 0, 'Low Stock', 'low_stock'],
    ['stock 7, no minimum', 7, undefined, 'Low Stock', 'low_stock'],
    ['stock 7, minimum not a number', 7, 'abc', 'Low Stock', 'low_stock'],
    ['stock 0.5, minimum 5', 0.5, 5, 'Low Stock', 'low_stock'],
    ['stock at the minimum', 5, 5, 'Low Stock', 'low_stock'],
    ['stock 5.001 over minimum 5', 5.001, 5, 'In Stock', 'in_stock'],
    ['stock 11, no minimum', 11, undefined, 'In Stock', 'in_stock'],
    ['stock as offline text', '12.500', '5', 'In Stock', 'in_stock'],
    ['missing stock', undefined, 5, 'Out of Stock', 'out_of_stock'],
    ['negative stock', -2, 5, 'Low Stock', null],
  ])('%s', (_label, stock, minStock, pill, band) => {
    const [row] = prepareRows([p(1, { stock: stock as number, minStock: minStock as number })])
    expect({ pill: { in_stock: 'In Stock', low_stock: 'Low Stock', out_of_stock: 'Out of Stock' }[row.status], band: row.band }).toEqual({ pill, band })
  })
})

describe('margin', () => {
  it.each([
    [80, 100, '20.0%'],
    [0, 100, '0.0%'],
    [100, 0, '0.0%'],
    [-5, 100, '0.0%'],
    [120, 100, '-20.0%'],
    [2, 3, '33.3%'],
    [0.15, 0.3, '50.0%'],
    [1, 1.5, '33.3%'],
  ])('cost %s, price %s gives %s', (cost, price, text) => {
    expect(marginText(marginOf(cost, price))).toBe(text)
  })
})

describe('the nine stock figures', () => {
  it('count the whole catalogue exactly, whatever the filters show', () => {
    const rows = prepareRows([
      p(1, { cost: 0.1, price: 0.3, stock: 3, minStock: 1 }), // in stock
      p(2, { cost: 0.2, price: 0.35, stock: 0.5, minStock: 5 }), // low
      p(3, { cost: 1000, price: 1200, stock: 0 }), // out
      p(4, { cost: 10, price: 20, stock: -2 }), // none of the three
      p(5, { cost: 989.81, price: 1000, stock: 7, minStock: 0 }), // low: threshold 10
      p(6, { purchasePrice: 5, sellingPrice: 9, cost: undefined, price: undefined, stock: '12.125', minStock: 2 }), // in stock, text stock
    ])
    const figures = Object.fromEntries(
      stockFigures(rows, [{ id: 1, name: 'A' }, { id: 2, name: 'B' }], [{ id: 9, name: 'S' }], [{ id: 1, name: 'X' }]).map((f) => [f.title, [f.value, f.sub]]),
    )
    expect(figures).toEqual({
      'Total Products': ['6', 'Unique SKUs'],
      'Stock on Hand': ['20.625', 'Physical units'],
      'In Stock': ['2', 'Healthy levels'],
      'Low Stock': ['2', 'Needs reorder'],
      'Out of Stock': ['1', 'Zero inventory'],
      // 0.3 + 0.1 + 0 - 20 + 6928.67 + 60.625
      'Asset Valuation': ['PKR 6,969.70', 'Cost price sum'],
      // 0.9 + 0.175 + 0 - 40 + 7000 + 109.125
      'Retail Value': ['PKR 7,070.20', 'Sales potential'],
      Categories: ['3', '2 Main, 1 Subs'],
      'Partner Brands': ['1', 'Brand partners'],
    })
  })

  it('stay exact over a large catalogue of values with many decimals', () => {
    const rows = prepareRows(Array.from({ length: 3000 }, (_, i) => p(i, { cost: 0.1, price: 123456789.99, stock: i % 2 ? 0.001 : 1e6 + 0.7 })))
    const figures = stockFigures(rows, [], [], [])
    expect(figures[1].value).toBe('1,500,001,051.5')
    expect(figures[5].value).toBe('PKR 150,000,105.15')
    // 1500 × 123456789.99 × 1000000.701 = 185,185,314,799,814,674.485, past any float's exact range
    expect(figures[6].value).toBe('PKR 185,185,314,799,814,674.49')
  })
})

describe('the column filters, in order', () => {
  const catalogue = prepareRows([
    p(1, { name: 'Basmati Rice', sku: 'RICE-5', barcode: '8964001', category: 'Grocery', subcategory: 'Rice', brand: 'Granmoor', cost: 2100, price: 2450, stock: 40, minStock: 5 }),
    p(2, { name: 'Danedar Tea', sku: 'TEA-9', barcode: '8964002', category: 'Beverages', subcategory: 'Tea', brand: 'Pelaro', cost: 500, price: 1390, stock: 60, minStock: 5 }),
    p(3, { name: 'Rose Syrup', sku: 'SYR-1', barcode: '5550003', category: 'Beverages', brand: 'Pelaro', cost: 0, price: 520, stock: 4, minStock: 5 }),
    p(4, { name: 'Old Soap', sku: 'SOAP-1', barcode: '8964004', category: 'Household', brand: 'Brixel', cost: 60, price: 90, stock: 0, active: false }),
    p(5, { name: 'Loose Daal', sku: 'DAL-1', barcode: '8964005', category: 'Grocery', subcategory: 'Pulses', brand: 'Granmoor', cost: 330, price: 380, stock: -1, minStock: 5 }),
  ])
  const names = (filters: Partial<product_filters>) =>
    filterRows(sortedRows(catalogue, filters.sortBy ?? 'name_asc'), { ...emptyFilters(), ...filters }).map((r) => r.product.name)

  it.each<[string, Partial<product_filters>, string[]]>([
    ['nothing set: every product by name', {}, ['Basmati Rice', 'Danedar Tea', 'Loose Daal', 'Old Soap', 'Rose Syrup']],
    ['text in a name, any case, trimmed', { nameOrSku: '  TEA ' }, ['Danedar Tea']],
    ['text only in a SKU', { nameOrSku: 'soap-' }, ['Old Soap']],
    ['text only in a barcode', { nameOrSku: '5550' }, ['Rose Syrup']],
    ['a category name', { category: 'Beverages' }, ['Danedar Tea', 'Rose Syrup']],
    ['a subcategory name in the category filter', { category: 'Pulses' }, ['Loose Daal']],
    ['a brand', { brand: 'Granmoor' }, ['Basmati Rice', 'Loose Daal']],
    ['minimum cost', { minCost: '330' }, ['Basmati Rice', 'Danedar Tea', 'Loose Daal']],
    ['minimum price with decimals', { minPrice: '519.99' }, ['Basmati Rice', 'Danedar Tea', 'Rose Syrup']],
    ['minimum cost that is not a number is skipped', { minCost: 'abc' }, ['Basmati Rice', 'Danedar Tea', 'Loose Daal', 'Old Soap', 'Rose Syrup']],
    ['margin of at least 50 %', { marginRange: 'gt50' }, ['Danedar Tea']],
    ['margin of at least 30 %', { marginRange: 'gt30' }, ['Danedar Tea', 'Old Soap']],
    ['margin under 15 %, a product without cost among them', { marginRange: 'lt15' }, ['Basmati Rice', 'Loose Daal', 'Rose Syrup']],
    ['healthy stock', { stockRange: 'in_stock' }, ['Basmati Rice', 'Danedar Tea']],
    ['low stock leaves out the negative stock', { stockRange: 'low_stock' }, ['Rose Syrup']],
    ['out of stock', { stockRange: 'out_of_stock' }, ['Old Soap']],
    ['high stock (50 or more)', { stockRange: 'high_stock' }, ['Danedar Tea']],
    ['status active', { status: 'active' }, ['Basmati Rice', 'Danedar Tea', 'Loose Daal', 'Rose Syrup']],
    ['status inactive', { status: 'inactive' }, ['Old Soap']],
    ['status low stock', { status: 'low_stock' }, ['Rose Syrup']],
    ['filters together', { category: 'Grocery', brand: 'Granmoor', stockRange: 'in_stock' }, ['Basmati Rice']],
    ['sort by name descending', { sortBy: 'name_desc' }, ['Rose Syrup', 'Old Soap', 'Loose Daal', 'Danedar Tea', 'Basmati Rice']],
    ['sort by price, high first', { sortBy: 'price_high' }, ['Basmati Rice', 'Danedar Tea', 'Rose Syrup', 'Loose Daal', 'Old Soap']],
    ['sort by price, low first', { sortBy: 'price_low' }, ['Old Soap', 'Loose Daal', 'Rose Syrup', 'Danedar Tea', 'Basmati Rice']],
    ['sort by stock, high first', { sortBy: 'stock_high' }, ['Danedar Tea', 'Basmati Rice', 'Rose Syrup', 'Old Soap', 'Loose Daal']],
    ['sort by stock, low first, with a filter', { sortBy: 'stock_low', category: 'Grocery' }, ['Loose Daal', 'Basmati Rice']],
  ])('%s', (_label, filters, expected) => {
    expect(names(filters)).toEqual(expected)
  })

  // Typed letter by letter, the narrowing filter must keep what a fresh pass keeps at every step,
  // also when the text shrinks, another filter changes under it, or the rows are sorted again.
  it.each<[string, Partial<product_filters>[]]>([
    ['a name typed, then erased back', [{ nameOrSku: 'r' }, { nameOrSku: 'ri' }, { nameOrSku: 'ric' }, { nameOrSku: 'ri' }, { nameOrSku: '' }]],
    ['a name grows while a brand is set, then the brand is cleared', [{ nameOrSku: 'e', brand: 'Pelaro' }, { nameOrSku: 'ea', brand: 'Pelaro' }, { nameOrSku: 'ea' }]],
    ['a text replaced by one that does not contain it', [{ nameOrSku: 'tea' }, { nameOrSku: 'soap' }, { nameOrSku: 'soap-1' }]],
    ['a name grows across a new sort', [{ nameOrSku: 'o' }, { nameOrSku: 'o', sortBy: 'price_high' }, { nameOrSku: 'os', sortBy: 'price_high' }]],
    ['a status set between two letters', [{ nameOrSku: 'a' }, { nameOrSku: 'a', status: 'inactive' }, { nameOrSku: 'aa' }, { nameOrSku: 'a' }]],
  ])('narrowing as typed keeps what a fresh pass keeps: %s', (_label, steps) => {
    const filter = createRowsFilter()
    const orders = new Map<string, ReturnType<typeof sortedRows>>()
    for (const step of steps) {
      const filters = { ...emptyFilters(), ...step }
      if (!orders.has(filters.sortBy)) orders.set(filters.sortBy, sortedRows(catalogue, filters.sortBy))
      const sorted = orders.get(filters.sortBy)!
      expect(filter(sorted, filters).map((r) => r.product.name)).toEqual(filterRows(sorted, filters).map((r) => r.product.name))
    }
  })

  describe('over a catalogue long enough to be searched through its index', () => {
    // Every 250th product is a green tea; odd ids are Pelaro's, even ones Granmoor's.
    const long = prepareRows(
      Array.from({ length: INDEXED_FROM + 200 }, (_, n) => {
        const id = n + 1
        return p(id, { name: id % 250 === 0 ? `Green Tea ${id}` : `Item ${id}`, brand: id % 2 ? 'Pelaro' : 'Granmoor', stock: id % 3 })
      }),
    )
    const last = INDEXED_FROM + 200
    const ids = (filters: Partial<product_filters>) =>
      filterRows(sortedRows(long, filters.sortBy ?? 'name_asc'), { ...emptyFilters(), ...filters }).map((r) => r.product.id)

    it.each<[string, Partial<product_filters>, number[]]>([
      ['a name, in name order', { nameOrSku: 'Green TEA' }, [250, 500, 750, 1000]],
      ['a name with a brand that has none of them', { nameOrSku: 'green tea', brand: 'Pelaro' }, []],
      ['a name with a stock band', { nameOrSku: 'green tea', stockRange: 'out_of_stock' }, [750]],
      ['a SKU and the longer ones that hold it', { nameOrSku: 'sku-119' }, [119, 1190, 1191, 1192, 1193, 1194, 1195, 1196, 1197, 1198, 1199]],
      ['only the last product', { nameOrSku: `sku-${last}` }, [last]],
      ['a name sorted by price, ties in catalogue order', { nameOrSku: 'green', sortBy: 'price_high' }, [250, 500, 750, 1000]],
      ['a text over two fields of one product', { nameOrSku: 'item 12\nsku-12' }, [12]],
      ['nothing', { nameOrSku: 'xyz' }, []],
    ])('%s', (_label, filters, expected) => {
      expect(ids(filters)).toEqual(expected)
    })

    it('keeps every product in order when only a text of them all is typed', () => {
      expect(ids({ nameOrSku: 'sku-' })).toEqual(ids({}))
      expect(ids({ nameOrSku: 'sku-' })).toHaveLength(last)
    })

    it.each<[string, Partial<product_filters>[]]>([
      ['a name typed, then erased back', [{ nameOrSku: 'i' }, { nameOrSku: 'it' }, { nameOrSku: 'item 1' }, { nameOrSku: 'item 11' }, { nameOrSku: 'item 1' }, { nameOrSku: '' }]],
      ['a name grows while a brand is set', [{ nameOrSku: 'e', brand: 'Pelaro' }, { nameOrSku: 'ea', brand: 'Pelaro' }, { nameOrSku: 'tea', brand: 'Pelaro' }]],
      ['a text replaced by one that does not contain it', [{ nameOrSku: 'green' }, { nameOrSku: 'item' }, { nameOrSku: 'item 9' }]],
    ])('narrowing as typed keeps what a fresh pass keeps: %s', (_label, steps) => {
      const filter = createRowsFilter()
      const sorted = sortedRows(long, 'name_asc')
      for (const step of steps) {
        const filters = { ...emptyFilters(), ...step }
        expect(filter(sorted, filters).map((r) => r.product.id)).toEqual(filterRows(sorted, filters).map((r) => r.product.id))
      }
    })
  })

  it('keeps the catalogue order among equal sort keys', () => {
    const tied = prepareRows([p(1, { name: 'b', price: 5 }), p(2, { name: 'a', price: 5 }), p(3, { name: 'c', price: 9 })])
    expect(sortedRows(tied, 'price_high').map((r) => r.product.id)).toEqual([3, 1, 2])
    expect(sortedRows(tied, 'price_low').map((r) => r.product.id)).toEqual([1, 2, 3])
  })

  // Mixed keys take the sort of distinct numbers; whole ones from 0 to a few times the count take their own places.
  const keyMixes = {
    'many equal, negative, zero and fractional keys': (n: number) => ({
      price: (n % 9) * 12.5 - (n % 4 === 0 ? 0 : 1),
      stock: n % 5 === 0 ? -((n % 3) + 0.5) : n % 7 === 0 ? -0 : (n * 31) % 17,
    }),
    'whole keys with gaps, ties, missing ones and one over the bound': (n: number) => ({
      price: n === 300 ? 1_000_000 : (n * 37) % 2400,
      stock: n % 11 === 0 ? Number.NaN : (n * 53) % 2401,
    }),
  }
  it.each(
    (['name_asc', 'name_desc', 'price_high', 'price_low', 'stock_high', 'stock_low'] as const).flatMap((sortBy) =>
      Object.keys(keyMixes).map((mix) => [sortBy, mix] as [typeof sortBy, keyof typeof keyMixes]),
    ),
  )(
    'orders a catalogue as a comparison sort does: %s, %s',
    (sortBy, mix) => {
      const rows = prepareRows(
        Array.from({ length: 600 }, (_, n) =>
          p(n + 1, {
            name: n % 13 === 0 ? '' : `Item ${(n * 7) % 40}`,
            ...keyMixes[mix](n),
          }),
        ),
      )
      const key = sortBy.startsWith('name') ? (r: (typeof rows)[number]) => r.nameRank : sortBy.startsWith('price') ? (r: (typeof rows)[number]) => r.price : (r: (typeof rows)[number]) => r.stock
      const direction = sortBy === 'name_asc' || sortBy.endsWith('_low') ? 'asc' : 'desc'
      expect(sortedRows(rows, sortBy).map((r) => r.product.id)).toEqual(sortRows(rows, key, direction).map((r) => r.product.id))
    },
  )

  it.each([
    ['name_asc', [5, 2, 4, 1, 3, 6]],
    ['name_desc', [3, 1, 2, 4, 5, 6]],
  ] as const)('sorts names in the locale order, numbers by value, equal names in catalogue order, no name last: %s', (sortBy, ids) => {
    const named = prepareRows([
      p(1, { name: 'Tea 10 kg' }), p(2, { name: 'tea 2 kg' }), p(3, { name: 'Ütility' }), p(4, { name: 'TEA 2 KG' }), p(5, { name: 'Atta' }), p(6, { name: '' }),
    ])
    expect(sortedRows(named, sortBy).map((r) => r.product.id)).toEqual(ids)
  })

  it.each<[Partial<product_filters>, boolean]>([
    [{}, false],
    [{ sortBy: 'price_high' }, false],
    [{ minCost: '0' }, true],
    [{ status: 'inactive' }, true],
  ])('%j counts as a filter set: %s', (filters, set) => {
    expect(anyFilterSet({ ...emptyFilters(), ...filters })).toBe(set)
  })
})

describe('the stock presets of the address', () => {
  it.each([
    ['low-stock', 'low_stock'],
    ['low_stock', 'low_stock'],
    ['low', 'low_stock'],
    ['out-of-stock', 'out_of_stock'],
    ['out_of_stock', 'out_of_stock'],
    ['in-stock', 'in_stock'],
    ['in_stock', 'in_stock'],
    ['high', null],
    [['low'], null],
    [undefined, null],
  ])('%j presets %s', (value, preset) => {
    expect(stockPreset(value)).toBe(preset)
  })
})
