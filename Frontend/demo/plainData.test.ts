import { describe, expect, it } from 'vitest'
import { copyData, deepFreeze } from './plainData'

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
