import { describe, expect, it } from 'vitest'
import { INDEXED_FROM } from '@/common/textIndex'
import type { category } from '@/retail/types'
import { categoryChips, categoryOfChip, isChipActive } from './categoryChips'
import { productOf } from './catalogueRules.testkit'
import { gridColumns } from './gridColumns'
import { DEFAULT_PRODUCT_IMAGE, MEDIA_ORIGIN, resolveImageUrl } from './imageUrl'
import { activeProducts, buildSearchIndex, createNarrowingFilter, filterProducts, narrowsNothing } from './productFilter'

const record = (id: number | string, name: string): category => ({ id, name })

describe('category chips', () => {
  it('lists each name once, records first, then the products’ own names, ignoring case and the All names', () => {
    const chips = categoryChips(
      [record(1, ' Drinks '), 'snacks', record(2, 'ALL'), record(3, 'All products'), record(4, ''), record(5, 'drinks')],
      [
        productOf({ id: 1, category: 'Snacks' }),
        productOf({ id: 2, category: { id: 9, name: 'Frozen ' } as never }),
        productOf({ id: 3, category: 'frozen' }),
        productOf({ id: 4, category: '  ' }),
      ],
    )
    expect(chips).toEqual(['All Products', 'Drinks', 'snacks', 'Frozen'])
  })

  it.each([
    ['All', 'All Products', true],
    ['All', 'Drinks', false],
    ['drinks', 'Drinks', true],
    ['Drink', 'Drinks', false],
  ])('chosen %s, chip %s: active %s', (chosen, chip, active) => {
    expect(isChipActive(chosen, chip)).toBe(active)
  })

  it('the All Products chip chooses all', () => {
    expect([categoryOfChip('All Products'), categoryOfChip('Drinks')]).toEqual(['All', 'Drinks'])
  })
})

describe('filtered products', () => {
  const categories = [record(1, 'Drinks'), record('2', 'Snack'), record(3, 'Frozen')]
  const catalogue = [
    productOf({ id: 1, name: 'Cola 1.5L', category: 'Drink', categoryId: 1, sku: 'COLA-15', barcode: '8964001' }),
    productOf({ id: 2, name: 'Salted Crisps', category: 'Snacks', sku: 'CR-70' }),
    productOf({ id: 3, name: 'Ice Lolly', category: 'Desserts', categoryId: '3' }),
    productOf({
      id: 4,
      name: 'Mineral Water',
      category: 'Drinks',
      alternateBarcodes: ['111', { barcode: 'CARTON-W-24', multiplier: 24 }],
    }),
    productOf({ id: 5, name: 'Old Cola', category: 'Drinks', active: false }),
    productOf({ id: 6, name: 'Retired Cola', category: 'Drinks', is_active: 0 }),
    productOf({ id: 7, name: 'Uncategorised cola', category: '' }),
  ]
  const index = buildSearchIndex(catalogue)
  const ids = (chosen: string, search: string) => filterProducts(index, categories, chosen, search).map((p) => p.id)

  it.each([
    ['every active product for All', 'All', '', [1, 2, 3, 4, 7]],
    ['an empty choice is all', '  ', '', [1, 2, 3, 4, 7]],
    ['the chip Drinks matches the category Drink', 'Drinks', '', [1, 4]],
    ['the chip Drink matches the category Drinks', 'drink', '', [1, 4]],
    ['a chip named like a record matches that record’s id', 'Frozen', '', [3]],
    ['the record Snack matches products in Snacks', 'Snack', '', [2]],
    ['search in the name, any case', 'All', '  COLA ', [1, 7]],
    ['search in the SKU', 'All', 'cr-7', [2]],
    ['search in the barcode', 'All Products', '89640', [1]],
    ['search inside a second alternate barcode', 'All', 'carton-w', [4]],
    ['search and category together', 'Drinks', 'cola', [1]],
    ['nothing found', 'All', 'zzz', []],
  ])('%s', (_case, chosen, search, expected) => {
    expect(ids(chosen, search)).toEqual(expected)
  })

  it('typed letter by letter, by chips and backwards, narrowing gives what a full filter gives', () => {
    const narrowing = createNarrowingFilter()
    const steps: [string, string][] = [
      ['All', 'c'], ['All', 'co'], ['All', 'col'], ['All', 'cola'], ['Drinks', 'cola'], ['Drinks', 'col'],
      ['All', 'col'], ['All', ''], ['All', 'm'], ['All', 'mi'], ['All', 'min'], ['All', 'carton'], ['All', 'carton-w'],
    ]
    for (const [chosen, search] of steps) {
      expect(narrowing(index, categories, chosen, search).map((p) => p.id)).toEqual(ids(chosen, search))
    }
    // A new catalogue is searched whole, even for a text that extends the last one.
    const restocked = buildSearchIndex([...catalogue, productOf({ id: 10, name: 'Cola Zero', category: 'Drinks' })])
    expect(narrowing(restocked, categories, 'All', 'carton-w2').map((p) => p.id)).toEqual([])
    expect(narrowing(restocked, categories, 'All', 'cola').map((p) => p.id)).toEqual([1, 7, 10])
    // The whole list is kept per catalogue: a restocked one shows its new product.
    expect(narrowing(restocked, categories, 'All', ' ').map((p) => p.id)).toEqual(filterProducts(restocked, categories, 'All', '').map((p) => p.id))
    expect(narrowing(restocked, categories, 'All', '').map((p) => p.id)).toContain(10)
  })

  it.each([
    ['nothing chosen', 'All', '', true],
    ['spaces typed', 'All Products', '   ', true],
    ['a search', 'All', 'c', false],
    ['a category', 'Drinks', ' ', false],
  ])('%s: the whole catalogue shown without the index is the full filter’s list (%s, "%s")', (_case, chosen, search, whole) => {
    expect(narrowsNothing(chosen, search)).toBe(whole)
    if (whole) expect(activeProducts(catalogue)).toEqual(filterProducts(index, categories, chosen, search))
  })

  it.each<[string, [string, string][], boolean]>([
    ['a longer text matching the same products', [['All', 'c'], ['All', 'co'], ['All', 'col']], true],
    ['a longer text matching fewer', [['All', 'c'], ['All', 'co'], ['All', 'cola 1']], false],
    ['the same text and chip again', [['All', 'cola'], ['Drinks', 'cola'], ['Drinks', 'cola']], true],
    ['another chip', [['All', 'c'], ['All', 'co'], ['Drinks', 'co']], false],
    ['a text matching every product, then the search cleared', [['All', 'co'], ['All', 'c'], ['All', '']], true],
    ['the search cleared, then a text matching fewer', [['All', 'co'], ['All', ''], ['All', 'i']], false],
  ])('gives back the array it gave last only for the same list: %s', (_case, [first, previous, next], same) => {
    const narrowing = createNarrowingFilter()
    narrowing(index, categories, ...first)
    const before = narrowing(index, categories, ...previous)
    const after = narrowing(index, categories, ...next)
    expect(after.map((p) => p.id)).toEqual(ids(...next))
    expect(after === before).toBe(same)
  })

  describe('a catalogue large enough to be searched as one string', () => {
    // 1,500 products: the small catalogue above, then filler whose names, SKUs and barcodes repeat patterns.
    const large = [
      ...catalogue,
      ...Array.from({ length: 1500 }, (_, i) =>
        productOf({ id: 100 + i, name: `Item ${i} ${i % 3 ? 'tea' : 'cola'}`, sku: `BK-${i}`, barcode: `55${i}`, category: i % 2 ? 'Drinks' : 'Snacks', active: i % 50 !== 0 }),
      ),
    ]
    const bigIndex = buildSearchIndex(large)
    // What a test of every product on its own gives: the index in parts too short to be searched as one string.
    const reference = (chosen: string, search: string) =>
      [bigIndex.slice(0, INDEXED_FROM - 1), bigIndex.slice(INDEXED_FROM - 1)]
        .flatMap((part) => filterProducts(part, categories, chosen, search))
        .map((p) => p.id)
    const bigIds = (chosen: string, search: string) => filterProducts(bigIndex, categories, chosen, search).map((p) => p.id)

    it.each([
      ['a name', 'All', 'cola'],
      ['a name and a category', 'Drinks', 'tea'],
      ['the first and the last product', 'All', 'item 1'],
      ['a barcode', 'All', '551499'],
      ['a SKU in one category', 'Snack', 'bk-14'],
      ['a text across the end of one product and the start of the next', 'All', '5510item'],
      ['a text across two fields', 'All', 'teabk'],
      ['nothing', 'All', 'zzz'],
    ])('%s gives what a test of each product gives', (_case, chosen, search) => {
      expect(bigIds(chosen, search)).toEqual(reference(chosen, search))
    })

    it('typed letter by letter and back, as a full filter gives', () => {
      const narrowing = createNarrowingFilter()
      const steps: [string, string][] = [
        ['All', 'i'], ['All', 'it'], ['All', 'item 1'], ['All', 'item 14'], ['Drinks', 'item 14'], ['Drinks', 'item 1'],
        ['All', 't'], ['All', 'te'], ['All', 'tea'], ['All', ''], ['All', '5'], ['All', '55'], ['All', '551'],
      ]
      for (const [chosen, search] of steps) expect(narrowing(bigIndex, categories, chosen, search).map((p) => p.id)).toEqual(reference(chosen, search))
    })
  })

  it('never matches a text that runs across two fields', () => {
    const joined = buildSearchIndex([productOf({ id: 9, name: 'Tea', sku: 'Box' })])
    expect(filterProducts(joined, [], 'All', 'teabox')).toEqual([])
  })
})

describe('resolveImageUrl', () => {
  it.each([
    ['https://cdn.example.test/a.png', 'https://cdn.example.test/a.png'],
    ['http://x.test/a.png', 'http://x.test/a.png'],
    ['data:image/png;base64,AAAA', 'data:image/png;base64,AAAA'],
    ['blob:http://x/1', 'blob:http://x/1'],
    ['/demo/products/prod_07.webp', '/demo/products/prod_07.webp'],
    ['/storage/products/a.jpg', `${MEDIA_ORIGIN}/storage/products/a.jpg`],
    ['storage/products/a.jpg', `${MEDIA_ORIGIN}/storage/products/a.jpg`],
    ['/images/a.jpg', '/images/a.jpg'],
    ['products/a.jpg', `${MEDIA_ORIGIN}/storage/products/a.jpg`],
    ['  products/a.jpg  ', `${MEDIA_ORIGIN}/storage/products/a.jpg`],
    ['', DEFAULT_PRODUCT_IMAGE],
    ['   ', DEFAULT_PRODUCT_IMAGE],
    [null, DEFAULT_PRODUCT_IMAGE],
  ])('%j → %s', (path, address) => {
    expect(resolveImageUrl(path)).toBe(address)
  })

  it('names the media server on port 8000 without a trailing slash', () => {
    expect(MEDIA_ORIGIN).toMatch(/^https?:\/\/[^/]+:8000$/)
  })
})

describe('grid columns', () => {
  it.each([
    [1300, 1920, 6],
    [1344, 1920, 7],
    [760, 1366, 3],
    [762, 1366, 4],
    [179, 1366, 1],
    [900, 1200, 3],
    [300, 1100, 3],
    [900, 992, 2],
    [500, 700, 2],
    [500, 576, 1],
  ])('%i px of grid in a %i px window: %i columns', (width, windowWidth, columns) => {
    expect(gridColumns(width, windowWidth)).toBe(columns)
  })
})
