// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { findVariation, variationsAfterSale } from './variationRef'
import type { variation } from './types'

const sizes: variation[] = [
  { sku: 'RICE-1', attributes: { Size: '1 kg', Grain: 'Long' }, stock: 10 },
  { sku: 'RICE-5', attributes: { Size: '5 kg', Grain: 'Long' }, stock: 4 },
  { sku: '', attributes: { Size: '10 kg', Grain: 'Long' }, stock: '2.500' as unknown as number },
]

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

  it('leaves a stock it cannot read as it is', () => {
    expect(variationsAfterSale([{ sku: 'X', stock: 'many' as unknown as number }], { sku: 'X', attributes: {} }, 1000)).toBeNull()
  })
})
