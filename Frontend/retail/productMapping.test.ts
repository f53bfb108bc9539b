// @vitest-environment node
import { describe, expect, it, vi } from 'vitest'
import { productFromWire, productFromWriteReply, productsFromWire } from './productMapping'
import { productWriteBody } from './productWriteBody'
import type { product_wire } from './types'

describe('client form of a listed product', () => {
  it.each<[string, product_wire, Record<string, unknown>]>([
    ['a bare record', { id: 1 }, {
      id: 1, name: 'Unnamed Product', categoryId: null, category: '', subcategory: '', brand: '', sku: '', barcode: '',
      alternateBarcodes: [], allowFractional: false, saleUnit: null, conversionFactor: 1, wholesalePrice: null,
      cost: 0, price: 0, stock: 0, minStock: 0, unit: 'pcs', description: '', active: true, image: '',
      attributes: [], variations: [], hasVariations: false,
    }],
    ['selling_price 0 falls back to price', { id: 1, selling_price: 0, price: 25 }, { price: 25 }],
    ['cost_price text', { id: 1, cost_price: '12.5', cost: 3 }, { cost: 12.5 }],
    ['stock text with three decimals', { id: 1, stock: '2.500' }, { stock: 2.5 }],
    ['min_stock 0 falls back to minStock', { id: 1, min_stock: 0, minStock: 4 }, { minStock: 4 }],
    ['conversion factor 0', { id: 1, conversion_factor: 0 }, { conversionFactor: 1 }],
    ['wholesale price', { id: 1, wholesale_price: '90' }, { wholesalePrice: 90 }],
    ['category as object', { id: 1, category: { id: 4, name: 'Dairy' } }, { categoryId: 4, category: 'Dairy' }],
    ['category_id wins over the object', { id: 1, category_id: 9, category: { id: 4, name: 'Dairy' } }, { categoryId: 9, category: 'Dairy' }],
    ['category as text', { id: 1, category: 'Snacks', category_name: 'x' }, { categoryId: null, category: 'Snacks' }],
    ['category_name only', { id: 1, category_name: 'Tea' }, { category: 'Tea' }],
    ['brand and subcategory objects', { id: 1, brand: { name: 'Nestle' }, subcategory: 'Milk' }, { brand: 'Nestle', subcategory: 'Milk' }],
    ['is_active 0', { id: 1, is_active: 0 }, { active: false }],
    ['is_active false', { id: 1, is_active: false }, { active: false }],
    ['is_active "0"', { id: 1, is_active: '0' }, { active: true }],
    ['allow_fractional 1', { id: 1, allow_fractional: 1 }, { allowFractional: true }],
    ['allow_fractional "0"', { id: 1, allow_fractional: '0' }, { allowFractional: false }],
    ['attributes as JSON of an empty list', { id: 1, attributes: '[]', has_variations: false }, { attributes: [], hasVariations: false }],
    ['attributes as JSON of one attribute', { id: 1, attributes: '[{"name":"Size","values":["S"]}]' }, {
      attributes: [{ name: 'Size', values: ['S'] }], hasVariations: true,
    }],
    ['barcodes with alternate entries', { id: 1, barcodes: [
      { barcode: '111', barcode_type: 'primary' }, { barcode: '222', barcode_type: 'alternate' }, { barcode: '333', barcode_type: 'ALTERNATE' },
    ] }, { alternateBarcodes: ['222', '333'] }],
    ['a stock ceiling and a sell-by date the server keeps', { id: 1, max_stock: '200', expected_sell_date: '2027-01-31' }, { maxStock: 200, expected_sell_date: '2027-01-31' }],
    ['alternate_barcodes objects kept', { id: 1, alternate_barcodes: [{ barcode: '9', multiplier: 10, label: 'Carton' }], barcodes: [{ barcode: '5', barcode_type: 'alternate' }] }, {
      alternateBarcodes: [{ barcode: '9', multiplier: 10, label: 'Carton' }],
    }],
  ])('%s', (_label, wire, expected) => {
    expect(productFromWire(wire)).toMatchObject(expected)
  })

  it.each<[string, unknown, unknown, Record<string, unknown>]>([
    ['a number', 1250, undefined, { price: 1250 }],
    ['numeric text', '99.50', undefined, { price: 99.5 }],
    ['grouped text', '1,250', undefined, { price: 1250 }],
    ['grouped text in lakhs', '1,25,000.75', undefined, { price: 125000.75 }],
    ['a price below zero, kept so that it is refused', '-40', undefined, { price: -40 }],
    ['0 with nothing better', 0, undefined, { price: 0 }],
    ['unreadable selling price, readable price', 'abc', '35', { price: 35 }],
    ['letters', 'abc', undefined, { price: 0, priceUnreadable: true }],
    ['null', null, null, { price: 0, priceUnreadable: true }],
    ['"NaN"', 'NaN', undefined, { price: 0, priceUnreadable: true }],
    ['beyond any number', '1e400', undefined, { price: 0, priceUnreadable: true }],
    ['badly grouped text', '12,50', undefined, { price: 0, priceUnreadable: true }],
    ['a number with a unit', '250 Rs', undefined, { price: 0, priceUnreadable: true }],
  ])('selling price as %s', (_label, selling, price, expected) => {
    const mapped = productFromWire({ id: 1, selling_price: selling as never, price: price as never })!
    expect(mapped).toMatchObject(expected)
    if (!('priceUnreadable' in expected)) expect(mapped).not.toHaveProperty('priceUnreadable')
  })

  it('skips a record without an id, with a warning, instead of giving it its position', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined)
    const list = productsFromWire([{ id: 1, name: 'A' }, { id: 2, name: 'B' }, { name: 'no id' }, { id: null }, { id: 4, name: 'D' }])
    expect(list.map((p) => p.id)).toEqual([1, 2, 4])
    expect(warn).toHaveBeenCalledTimes(2)
    warn.mockRestore()
  })

  it('fails the whole list on a reply that is not a list or on invalid variation JSON', () => {
    expect(() => productsFromWire({ data: [] })).toThrow()
    expect(() => productsFromWire([{ id: 1, variations: '{oops' }])).toThrow()
  })

  it('builds the record after a write from the reply and the form input', () => {
    const record = productFromWriteReply(
      { id: 7, name: 'Milk', sku: 'M1', description: 'd', category: { id: 2, name: 'Dairy' }, cost_price: '80', selling_price: '100', stock: '5', min_stock: 1, max_stock: 50, unit: 'L', is_active: 0, alternate_barcodes: '[]' as never },
      { brand: 'Olpers', hasVariations: 1, attributes: [{ name: 'Size', values: ['1L'] }] },
    )
    expect(record).toMatchObject({
      id: 7, category: 'Dairy', brand: 'Olpers', subcategory: '', cost: 80, price: 100, stock: 5, minStock: 1, maxStock: 50,
      unit: 'L', active: false, hasVariations: true, attributes: [{ name: 'Size', values: ['1L'] }], variations: [],
    })
    expect(record).not.toHaveProperty('categoryId')
    expect(record).not.toHaveProperty('barcode')
  })
})

describe('product write bodies', () => {
  const lookups = {
    categories: [{ id: 3, name: 'Dairy' }],
    brands: [{ id: 5, name: 'Olpers' }],
    subcategories: [{ id: 8, name: 'Milk', category_id: 99 }],
  }
  const fields = (form: FormData) => [...form.entries()].map(([k, v]) => [k, String(v)])

  it('creates with names and matched ids, in order', () => {
    const form = productWriteBody(
      { name: 'Milk 1L', category: 'Dairy', brand: 'Olpers', subcategory: 'Milk', sku: 'M1', cost: '80', price: 100, alternateBarcodes: [], stock: '12', minStock: 2, unit: '', active: 0, image_url: 'data:image/png;base64,AA' },
      lookups,
      'create',
    )
    expect(fields(form)).toEqual([
      ['name', 'Milk 1L'], ['category_id', '3'], ['category', 'Dairy'], ['brand_id', '5'], ['brand', 'Olpers'],
      ['subcategory_id', '8'], ['subcategory', 'Milk'], ['sku', 'M1'], ['description', ''], ['cost_price', '80'],
      ['selling_price', '100'], ['allow_fractional', '0'], ['alternate_barcodes', '[]'], ['stock', '12'], ['min_stock', '2'],
      ['unit', 'pcs'], ['is_active', '0'], ['image_base64', 'data:image/png;base64,AA'],
    ])
  })

  it('carries the primary barcode and the variation matrix when the input has them', () => {
    const attributes = [{ name: 'Size', values: ['S', 'M'] }]
    const variations = [{ sku: 'T-S', attributes: { Size: 'S' }, price: 500, stock: 10 }]
    const form = productWriteBody({ name: 'Tee', barcode: 'T-1', hasVariations: true, attributes, variations }, lookups, 'update')
    expect(fields(form).slice(-4)).toEqual([
      ['barcode', 'T-1'], ['has_variations', '1'], ['attributes', JSON.stringify(attributes)], ['variations', JSON.stringify(variations)],
    ])
    const plain = productWriteBody({ name: 'Tee', barcode: '', has_variations: false, attributes: [], variations: [] }, lookups, 'create')
    expect(fields(plain).slice(-3)).toEqual([['has_variations', '0'], ['attributes', '[]'], ['variations', '[]']])
    expect(plain.has('barcode')).toBe(false)
  })

  it('sends the sell-by date when the input has one', () => {
    expect(productWriteBody({ name: 'X', expected_sell_date: '2027-01-31' }, lookups, 'update').get('expected_sell_date')).toBe('2027-01-31')
    expect(productWriteBody({ name: 'X', expected_sell_date: null }, lookups, 'create').has('expected_sell_date')).toBe(false)
  })

  it('sends a category name that matches nothing without an id', () => {
    const form = productWriteBody({ name: 'X', category: 'Unknown' }, lookups, 'create')
    expect(form.get('category')).toBe('Unknown')
    expect(form.has('category_id')).toBe(false)
  })

  it('updates with _method first and the update rules', () => {
    const form = productWriteBody(
      { name: 'Milk', brand: undefined, category: 'Dairy', purchasePrice: 70, sellingPrice: 90, wholesale_price: 85, maxStock: undefined, active: true, imagePreview: '/img/a.png', allow_fractional: true },
      lookups,
      'update',
    )
    expect(fields(form)).toEqual([
      ['_method', 'PUT'], ['name', 'Milk'], ['category_id', '3'], ['brand', ''], ['sku', ''], ['description', ''],
      ['cost_price', '70'], ['selling_price', '90'], ['wholesale_price', '85'], ['allow_fractional', '1'], ['stock', '0'],
      ['min_stock', '0'], ['max_stock', '0'], ['unit', 'pcs'], ['is_active', '1'], ['image_url', '/img/a.png'],
    ])
  })
})
