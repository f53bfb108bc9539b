import { describe, expect, it } from 'vitest'
import { copyData, deepFreeze, SpareCopies } from './plainData'

describe('copyData', () => {
  const sale = () =>
    deepFreeze({
      id: 'demo_sale_1',
      total: 1188,
      customer: { id: 4, name: 'Ayesha' },
      items: [{ product_id: 31, quantity: 1, tags: ['a'] }],
      payments: null,
    })

  it.each([
    ['a nested object', (c: ReturnType<typeof sale>) => ((c.customer as { name: string }).name = 'Changed')],
    ['an item of a nested list', (c: ReturnType<typeof sale>) => ((c.items[0] as { quantity: number }).quantity = 9)],
    ['a list inside an item', (c: ReturnType<typeof sale>) => (c.items[0].tags as string[]).push('b')],
    ['the list of items', (c: ReturnType<typeof sale>) => (c.items as unknown[]).pop()],
    ['a top-level field', (c: ReturnType<typeof sale>) => ((c as { total: number }).total = 0)],
  ])('gives a copy of a frozen record whose %s can be changed without touching the original', (_, change) => {
    const original = sale()
    const before = JSON.stringify(original)
    const copy = copyData(original)
    expect(() => change(copy)).not.toThrow()
    expect(JSON.stringify(original)).toBe(before)
    expect(JSON.stringify(copy)).not.toBe(before)
  })

  it('keeps the keys in their order and leaves out those holding undefined, at every depth', () => {
    const copy = copyData({ b: 1, a: undefined, c: { z: undefined, y: [1, { x: undefined, w: 'w' }] }, d: null })
    expect(JSON.stringify(copy)).toBe('{"b":1,"c":{"y":[1,{"w":"w"}]},"d":null}')
    expect(Object.keys(copy)).toEqual(['b', 'c', 'd'])
    expect(Object.keys(copy.c)).toEqual(['y'])
  })

  it('keeps a "__proto__" key of parsed data as a plain field instead of changing the prototype', () => {
    const parsed = JSON.parse('{"__proto__": {"polluted": true}, "name": "x"}') as Record<string, unknown>
    const copy = copyData(parsed)
    expect(Object.getPrototypeOf(copy)).toBe(Object.prototype)
    expect(Object.keys(copy)).toEqual(['__proto__', 'name'])
    expect((copy as { polluted?: boolean }).polluted).toBeUndefined()
  })

  it.each([[null], [0], ['text'], [true], [undefined]])('gives %s back as it is', (value) => {
    expect(copyData(value)).toBe(value)
  })
})

describe('SpareCopies', () => {
  /** Sales as the document holds them: a plain list of frozen records, the newest not frozen yet. */
  const history = () => [
    { id: 'new', total: 5, customer: { id: 2, name: 'Bilal' }, items: [{ product_id: 1, quantity: 1 }] },
    ...Array.from({ length: 150 }, (_, i) =>
      deepFreeze({ id: `s${i}`, total: i, customer: i % 2 ? { id: 4, name: 'Ayesha' } : null, items: [{ product_id: i, quantity: 1, tags: ['a'] }] }),
    ),
  ]

  function objectsIn(value: unknown, into = new Set<object>()): Set<object> {
    if (value !== null && typeof value === 'object') {
      into.add(value)
      for (const item of Object.values(value)) objectsIn(item, into)
    }
    return into
  }

  /** Every restocking the stock asked for, run to the end. */
  const scheduled: ((sliceMs?: number) => boolean)[] = []
  const runScheduled = () => scheduled.splice(0).forEach((work) => work(Infinity))

  it.each<[string, (stock: SpareCopies) => void]>([
    ['before any spare is made', () => {}],
    ['from spares made after the last reply', () => runScheduled()],
    ['from spares partly made', (stock) => stock.restock(0)],
  ])('answers %s with copies equal to the records that share nothing with them or with each other', (_, between) => {
    scheduled.length = 0
    const stock = new SpareCopies((work) => scheduled.push(work))
    const list = history()
    const text = JSON.stringify(list)
    const first = stock.copy(list)
    between(stock)
    const second = stock.copy(list)
    const third = stock.copy(list)
    const seen = objectsIn(list)
    for (const copy of [first, second, third]) {
      expect(JSON.stringify(copy)).toBe(text)
      for (const object of objectsIn(copy)) {
        expect(seen.has(object)).toBe(false)
        seen.add(object)
      }
    }
    second[1].items[0].quantity = 9
    ;(second[1].customer as unknown as { name: string } | null) ??= { name: 'Changed' }
    second[2].items.push({ product_id: 0, quantity: 0, tags: [] })
    second.reverse()
    runScheduled()
    expect(JSON.stringify(list)).toBe(text)
    expect(JSON.stringify(stock.copy(list))).toBe(text)
  })

  it.each<[string, (record: { n: number; inner: { n: number } }) => object]>([
    ['a plain record', (record) => record],
    ['a sealed record', (record) => Object.seal(record)],
    ['a record that takes no new fields', (record) => Object.preventExtensions(record)],
  ])('copies %s, which can still change, as it is at the time of the reply', (_, lock) => {
    scheduled.length = 0
    const stock = new SpareCopies((work) => scheduled.push(work))
    const record = lock({ n: 1, inner: { n: 1 } }) as { n: number; inner: { n: number } }
    stock.copy([record])
    runScheduled()
    record.n = 2
    record.inner.n = 2
    expect(stock.copy([record])).toEqual([{ n: 2, inner: { n: 2 } }])
  })

  it('asks once for its spares to be made, in slices, and only after a reply held frozen records', () => {
    const asked: ((sliceMs?: number) => boolean)[] = []
    const stock = new SpareCopies((work) => asked.push(work))
    stock.copy([{ id: 1 }, { id: 2 }])
    expect(asked).toHaveLength(0)
    stock.copy(history())
    stock.copy(history())
    expect(asked).toHaveLength(1)
    expect(asked[0](0)).toBe(false)
    let slices = 1
    while (!asked[0](0)) slices++
    expect(slices).toBeGreaterThan(1)
    stock.copy(history())
    expect(asked).toHaveLength(2)
  })
})
