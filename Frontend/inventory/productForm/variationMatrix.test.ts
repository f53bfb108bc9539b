// @vitest-environment node
import { describe, expect, it } from 'vitest'
import type { variation } from '@/retail/types'
import { combinations, regenerateMatrix, valueCode, type matrix_input } from './variationMatrix'

const form = (fields: Partial<matrix_input>): matrix_input => ({
  hasVariations: true, attributes: [], variations: [], sku: 'SKU-4821', sellingPrice: 500, ...fields,
})
const skus = (rows: variation[]) => rows.map((r) => r.sku)

describe('combinations', () => {
  it('vary the first attribute slowest and leave out attributes without values', () => {
    expect(combinations([
      { name: 'Size', valuesText: 'S, M' },
      { name: 'Finish', valuesText: ' , ' },
      { name: 'Colour', valuesText: 'Red,,Blue ' },
    ])).toEqual([
      { Size: 'S', Colour: 'Red' }, { Size: 'S', Colour: 'Blue' }, { Size: 'M', Colour: 'Red' }, { Size: 'M', Colour: 'Blue' },
    ])
  })
})

describe('value codes of a variant SKU', () => {
  it.each([
    ['Extra Large', 'EXTR'],
    ['500 ml', '500M'],
    ['xl', 'XL'],
    ['Ümit-2', 'MIT2'],
    ['!!', ''],
  ])('%s -> %s', (value, code) => {
    expect(valueCode(value)).toBe(code)
  })
})

describe('the variation matrix', () => {
  it('is empty with the switch off, without attributes, or without any value', () => {
    const attributes = [{ name: 'Size', valuesText: 'S' }]
    expect(regenerateMatrix(form({ hasVariations: false, attributes }))).toEqual([])
    expect(regenerateMatrix(form({ attributes: [] }))).toEqual([])
    expect(regenerateMatrix(form({ attributes: [{ name: 'Size', valuesText: ' ,' }] }))).toEqual([])
  })

  it('makes new rows from the SKU and the values at the current price with stock 10', () => {
    const rows = regenerateMatrix(form({ attributes: [{ name: 'Size', valuesText: 'Extra Large' }, { name: 'Pack', valuesText: '500 ml' }] }))
    expect(rows).toEqual([{ sku: 'SKU-4821-EXTR-500M', attributes: { Size: 'Extra Large', Pack: '500 ml' }, price: 500, stock: 10 }])
  })

  it('keeps edited rows by their values when a value is added, and prices the new row at the current price', () => {
    const before = regenerateMatrix(form({ attributes: [{ name: 'Size', valuesText: 'S, M' }] }))
    before[0] = { ...before[0], sku: 'TEE-SMALL', price: 450, stock: 3 }
    before[1] = { ...before[1], stock: 0 }
    const after = regenerateMatrix(form({ attributes: [{ name: 'Size', valuesText: 'S, M, L' }], variations: before, sellingPrice: 520 }))
    expect(after).toEqual([
      { sku: 'TEE-SMALL', attributes: { Size: 'S' }, price: 450, stock: 3 },
      { sku: 'SKU-4821-M', attributes: { Size: 'M' }, price: 500, stock: 0 },
      { sku: 'SKU-4821-L', attributes: { Size: 'L' }, price: 520, stock: 10 },
    ])
  })

  it('keeps every row when an attribute is renamed, taking the new name', () => {
    const before = regenerateMatrix(form({ attributes: [{ name: 'Size', valuesText: 'S, M' }] }))
    before[1].stock = 7
    const after = regenerateMatrix(form({ attributes: [{ name: 'Fit', valuesText: 'S, M' }], variations: before, sku: 'NEW' }))
    expect(after.map((r) => [r.sku, r.attributes, r.stock])).toEqual([['SKU-4821-S', { Fit: 'S' }, 10], ['SKU-4821-M', { Fit: 'M' }, 7]])
  })

  it('ends a variant SKU in "-" when its only value has no letter or digit', () => {
    expect(skus(regenerateMatrix(form({ attributes: [{ name: 'Mark', valuesText: '*' }] })))).toEqual(['SKU-4821-'])
  })

  it('numbers a SKU that the matrix or the catalogue already uses', () => {
    // "Large" and "Larger" both give LARG; the catalogue already has SKU-4821-S.
    const taken = new Set(['sku-4821-s', 'sku-4821-s-2'])
    const rows = regenerateMatrix(
      form({ attributes: [{ name: 'Size', valuesText: 'Large, Larger, S, !, ?' }] }),
      (code) => taken.has(code),
    )
    expect(skus(rows)).toEqual(['SKU-4821-LARG', 'SKU-4821-LARG-2', 'SKU-4821-S-3', 'SKU-4821-', 'SKU-4821--2'])
  })

  it('never gives a new row the SKU of a row it keeps', () => {
    const before: variation[] = [{ sku: 'SKU-4821-M', attributes: { Size: 'S' }, price: 1, stock: 1 }]
    const rows = regenerateMatrix(form({ attributes: [{ name: 'Size', valuesText: 'S, M' }], variations: before }))
    expect(skus(rows)).toEqual(['SKU-4821-M', 'SKU-4821-M-2'])
  })
})
