// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { findVariation, sameVariation, variationKeysOf, variationRefOf, variationRefOfLine, variationsAfterSale } from './variationRef'
import type { variation } from './types'

const sizes: variation[] = [
  { sku: 'RICE-1', attributes: { Size: '1 kg', Grain: 'Long' }, stock: 10 },
  { sku: 'RICE-5', attributes: { Size: '5 kg', Grain: 'Long' }, stock: 4 },
  { sku: '', attributes: { Size: '10 kg', Grain: 'Long' }, stock: '2.500' as unknown as number },
]
const withDuplicate = (): variation[] => sizes.map((v, i) => (i === 0 || i === 2 ? { ...v, sku: 'DUP' } : v))

describe('the variation a line names', () => {
  it.each<[string, Parameters<typeof findVariation>[1], string | undefined]>([
    ['by its SKU', { sku: 'RICE-5', attributes: {} }, 'RICE-5'],
    ['by its values once its SKU was changed in the catalogue', { sku: 'OLD-5', attributes: { Grain: 'Long', Size: '5 kg' } }, 'RICE-5'],
    ['by its values when it has no SKU', { sku: '', attributes: { Size: '10 kg', Grain: 'Long' } }, ''],
    ['none when only some values agree', { sku: '', attributes: { Size: '1 kg' } }, undefined],
    ['none for a line of the product itself', null, undefined],
  ])('%s', (_case, ref, sku) => {
    expect(findVariation(sizes, ref)?.sku).toBe(sku)
  })

  /** 1 kg and 5 kg were given the same SKU by mistake; the 10 kg bag has its own. */
  const shared: variation[] = [
    { sku: 'DUP-1', attributes: { Size: '1 kg' }, stock: 10 },
    { sku: 'DUP-1', attributes: { Size: '5 kg' }, stock: 10 },
    { sku: 'BAG-10', attributes: { Size: '10 kg' }, stock: 3 },
  ]
  it.each<[string, Parameters<typeof findVariation>[1], string | undefined]>([
    ['a SKU two sizes share names neither: the values do (5 kg)', { sku: 'DUP-1', attributes: { Size: '5 kg' } }, '5 kg'],
    ['… and 1 kg', { sku: 'DUP-1', attributes: { Size: '1 kg' } }, '1 kg'],
    ['a shared SKU without values names none', { sku: 'DUP-1', attributes: {} }, undefined],
    ['a SKU only one size has names it, whatever else', { sku: 'BAG-10', attributes: {} }, '10 kg'],
    ['values alone name a size', { sku: '', attributes: { Size: '1 kg' } }, '1 kg'],
  ])('%s', (_case, ref, size) => {
    expect(findVariation(shared, ref)?.attributes?.Size).toBe(size)
  })
})

describe('two lines of one product', () => {
  const boxes: variation[] = [
    { sku: 'GUM-A', attributes: { Pack: 'Box / Mint', Flavour: 'Lemon' } },
    { sku: 'GUM-B', attributes: { Pack: 'Box', Flavour: 'Mint / Lemon' } },
    { sku: 'DUP', attributes: { Pack: 'Tin', Flavour: 'Mint' } },
    { sku: 'DUP', attributes: { Pack: 'Tin', Flavour: 'Lemon' } },
  ]
  const refs = boxes.map(variationRefOf)
  it.each<[string, number, number, boolean]>([
    ['are one size when they name the same variation', 0, 0, true],
    ['are two when their values read alike once joined', 0, 1, false],
    ['are two when they share a SKU but not their values', 2, 3, false],
  ])('%s', (_case, a, b, same) => {
    expect([sameVariation(refs[a], refs[b]), sameVariation(refs[a], refs[b], boxes)]).toEqual([same, same])
  })

  it('are the same size after its SKU was changed in the catalogue, found by its values', () => {
    const renamed = boxes.map((v, i) => (i === 1 ? { ...v, sku: 'GUM-B2' } : v))
    expect(sameVariation(refs[1], variationRefOf(renamed[1]), renamed)).toBe(true)
  })
})

/**
 * Attribute names come from the shop's catalogue and are data. Each record is
 * built from JSON, as a server or a stored record gives it: an object
 * literal would take `__proto__` for the prototype.
 */
const NAMES = ['__proto__', 'hasOwnProperty', 'constructor', 'toString', 'valueOf', 'isPrototypeOf', '__defineGetter__']
const attributesNamed = (name: string, value: string): Record<string, string> => JSON.parse(JSON.stringify({ Size: '1 kg' }).replace('}', `,${JSON.stringify(name)}:${JSON.stringify(value)}}`))

describe.each(NAMES)('an attribute named %s', (name) => {
  const mint = attributesNamed(name, 'Mint')
  const lemon = attributesNamed(name, 'Lemon')
  const variations: variation[] = [
    { sku: 'X', attributes: lemon, stock: 4 },
    { sku: 'X', attributes: mint, stock: 6 },
  ]

  it('is kept with its value on the line and in the keys the sale sends', () => {
    const ref = variationRefOf(variations[1])
    expect(Object.entries(ref.attributes)).toEqual([['Size', '1 kg'], [name, 'Mint']])
    const keys = variationKeysOf(ref)
    expect(JSON.parse(JSON.stringify(keys))).toEqual({ variation_sku: 'X', variation_attributes: JSON.parse(JSON.stringify(mint)) })
    expect(Object.entries(variationRefOfLine(keys)!.attributes)).toEqual([['Size', '1 kg'], [name, 'Mint']])
  })

  it('is compared as data: its value names the size, and a record without it is another size', () => {
    expect(findVariation(variations, { sku: 'X', attributes: mint })?.stock).toBe(6)
    expect(findVariation(variations, { sku: 'X', attributes: { Size: '1 kg' } })).toBeUndefined()
    expect(sameVariation(variationRefOf(variations[0]), variationRefOf(variations[1]))).toBe(false)
    expect(sameVariation({ sku: 'X', attributes: { Size: '1 kg' } }, variationRefOf(variations[1]))).toBe(false)
  })
})

describe('variations after a sale', () => {
  it.each<[string, Parameters<typeof variationsAfterSale>[1], number, (number | string | undefined)[] | null]>([
    ['lowers only the variation sold', { sku: 'RICE-1', attributes: {} }, 3000, [7, 4, '2.500']],
    ['never below zero', { sku: 'RICE-5', attributes: {} }, 6000, [10, 0, '2.500']],
    ['reads a figure stored as text', { sku: '', attributes: { Size: '10 kg', Grain: 'Long' } }, 500, [10, 4, 2]],
    ['changes nothing for a variation the product does not list', { sku: 'GONE', attributes: { Size: '2 kg' } }, 1000, null],
  ])('%s', (_case, ref, soldMilli, stocks) => {
    const after = variationsAfterSale(sizes, ref, soldMilli)
    expect(after ? after.map((v) => v.stock) : null).toEqual(stocks)
  })

  it('lowers the size a shared SKU and its values name, not the first with that SKU', () => {
    const after = variationsAfterSale(withDuplicate(), { sku: 'DUP', attributes: { Size: '10 kg', Grain: 'Long' } }, 500)
    expect(after!.map((v) => v.stock)).toEqual([10, 4, 2])
  })

  it('leaves a stock it cannot read as it is', () => {
    expect(variationsAfterSale([{ sku: 'X', stock: 'many' as unknown as number }], { sku: 'X', attributes: {} }, 1000)).toBeNull()
  })
})
