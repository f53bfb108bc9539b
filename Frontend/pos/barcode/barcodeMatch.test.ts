// @vitest-environment node
import { describe, expect, it } from 'vitest'
import type { alternate_barcode, product } from '@/retail/types'
import { findByCode } from './barcodeMatch'

function item(id: number, fields: { barcode?: string; sku?: string; alternates?: (alternate_barcode | string)[] } = {}): product {
  return {
    id,
    name: `Item ${id}`,
    sku: fields.sku ?? '',
    barcode: fields.barcode,
    alternateBarcodes: fields.alternates ?? [],
    price: 100,
    stock: 50,
    active: true,
  } as product
}

const carton = (barcode: string, extra: Partial<alternate_barcode> & Record<string, unknown> = {}) =>
  ({ barcode, ...extra }) as alternate_barcode

// A small shop: a shared primary barcode, a SKU equal to another product's barcode, packs of every kind.
const catalogue: product[] = [
  item(1, { barcode: '8964000111', sku: 'MILK-1L', alternates: [carton('8964000999', { multiplier: 12, label: 'Carton (12)' })] }),
  item(2, { barcode: '8964000111', sku: 'MILK-1L-B' }),
  item(3, { barcode: '5000', sku: '8964000222', alternates: ['PLAIN-77'] }),
  item(4, { barcode: '8964000222', sku: 'TEA-200' }),
  item(5, {
    sku: 'RICE-5KG',
    alternates: [
      carton('BOX-6', { multiplier: 6 }),
      carton('BOX-NOMULT', { label: 'Bundle' }),
      carton('BOX-ZERO', { multiplier: 0 }),
      carton('BOX-NAN', { multiplier: 'many' as unknown as number }),
      carton('BOX-ONE', { multiplier: 1, label: 'Loose Bag' }),
      carton('tea-200'),
    ],
  }),
  item(6, { sku: 'SUGAR', alternates: [carton('8964000999', { multiplier: 24 })] }),
]

describe('findByCode', () => {
  it.each([
    // [code, product id, multiplier, label]
    ['8964000111', 1, 1, null], // two products share the barcode: the first wins
    ['  milk-1l  ', 1, 1, null], // spaces and case are ignored
    ['Milk-1L-b', 2, 1, null],
    ['8964000222', 4, 1, null], // a primary barcode wins over another product's SKU
    ['TEA-200', 4, 1, null], // a SKU wins over another product's alternate
    ['8964000999', 1, 12, 'Carton (12)'], // among alternates the first product wins
    ['box-6', 5, 6, 'Master Carton (6 units)'],
    ['BOX-NOMULT', 5, 1, 'Bundle'],
    ['BOX-ZERO', 5, 1, 'Master Carton (1 units)'],
    ['BOX-NAN', 5, 1, 'Master Carton (1 units)'],
    ['BOX-ONE', 5, 1, 'Loose Bag'],
    [' plain-77 ', 3, 1, null], // a plain-text alternate is a single unit without a pack
  ])('%j finds product %i, %i unit(s), label %j', (code, id, multiplier, label) => {
    const found = findByCode(catalogue, code)
    expect(found && { id: found.product.id, multiplier: found.multiplier, label: found.label }).toEqual({ id, multiplier, label })
  })

  it.each(['', '   ', '8964', '896400011', '8964000111x', 'MILK', 'BOX', 'PLAIN', '500', 'unknown'])(
    '%j matches nothing: codes are compared whole',
    (code) => {
      expect(findByCode(catalogue, code)).toBeNull()
    },
  )

  it('ignores products without codes and alternates that are not a list', () => {
    const odd = [{ ...item(7), barcode: undefined, sku: '', alternateBarcodes: 'X-1' as unknown }] as product[]
    expect(findByCode(odd, 'X-1')).toBeNull()
    expect(findByCode([...odd, item(8, { sku: 'X-1' })], 'x-1')?.product.id).toBe(8)
  })
})

describe('the codes of a catalogue', () => {
  it('are read from the list given: a catalogue replaced by another is looked up in the new one', () => {
    const before = [item(1, { barcode: '111', sku: 'OLD' }), item(2, { barcode: '222' })]
    expect(findByCode(before, 'old')?.product.id).toBe(1)
    // A product saved with a new SKU and barcode comes back in a new list.
    const after = [item(1, { barcode: '333', sku: 'NEW' }), before[1]]
    expect([findByCode(after, 'new')?.product.id, findByCode(after, 'old'), findByCode(after, '111'), findByCode(after, '222')?.product.id]).toEqual([1, null, null, 2])
    expect(findByCode(before, '111')?.product.id).toBe(1)
  })

  it('hands out a pack of its own each time', () => {
    const list = [item(1, { alternates: [carton('CTN', { multiplier: 12, label: 'Carton' })] })]
    const first = findByCode(list, 'CTN')!
    first.multiplier = 1
    expect(findByCode(list, 'CTN')!.multiplier).toBe(12)
  })
})
