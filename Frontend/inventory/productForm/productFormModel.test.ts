// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { OPTION_NAME_CHARACTERS } from '@/common/ui/clampedText'
import type { product } from '@/retail/types'
import {
  REQUIRED_FIELDS,
  addAlternateBarcode,
  catalogueCodes,
  duplicateCode,
  emptyForm,
  formFromProduct,
  formMargin,
  missingFields,
  ownCodes,
  productRecord,
  randomSku,
  type product_form,
} from './productFormModel'

const filled = (fields: Partial<product_form>): product_form => ({ ...emptyForm('SKU-1001'), name: 'Tea', sellingPrice: 100, ...fields })

const catalogue = [
  { id: 1, name: 'Danedar Tea', sku: 'TEA-1', barcode: '8964001', alternateBarcodes: [{ barcode: 'CTN-TEA', multiplier: 12 }, 'TEA-LOOSE'], variations: [] },
  { id: 2, name: 'Ghee', sku: 'GHEE', barcode: '', alternateBarcodes: [], variations: [{ sku: 'GHEE-1KG' }] },
] as unknown as product[]

describe('the record handed to the store', () => {
  it('repeats the prices under each key, falls back to the SKU for the barcode and reads numbers leniently', () => {
    const record = productRecord(filled({
      name: '  Tea  ', sku: ' T-9 ', purchasePrice: '80.5', sellingPrice: 100, stock: '', minStock: 'x',
      conversionFactor: 0, saleUnit: '  ', expectedSellDate: '', imagePreview: '/storage/a.png',
    }))
    expect(record).toMatchObject({
      name: 'Tea', sku: 'T-9', barcode: 'T-9', purchasePrice: 80.5, sellingPrice: 100, cost: 80.5, price: 100, cost_price: 80.5,
      selling_price: 100, stock: 0, minStock: 0, min_stock: 0, conversionFactor: 1, conversion_factor: 1, saleUnit: null, sale_unit: null,
      expected_sell_date: null, image_url: '/storage/a.png', imageFile: null, active: true, is_active: true,
    })
    expect(Object.keys(record).slice(0, 8)).toEqual(['name', 'sku', 'barcode', 'brand', 'category', 'subcategory', 'purchasePrice', 'sellingPrice'])
  })

  it.each([
    ['ticked', true, 1],
    ['not ticked, its boxes still saved', false, 0],
  ])('loose selling %s', (_label, allow, flag) => {
    const record = productRecord(filled({ allowFractional: allow, saleUnit: 'kg', conversionFactor: '0.250' }))
    expect([record.allowFractional, record.allow_fractional, record.sale_unit, record.conversion_factor]).toEqual([allow, flag, 'kg', 0.25])
  })

  it('sends the attributes and the matrix only while the switch is on', () => {
    const attributes = [{ name: 'Size', valuesText: 'S, , M' }]
    const variations = [{ sku: 'T-S', attributes: { Size: 'S' }, price: 1, stock: 1 }]
    expect(productRecord(filled({ hasVariations: true, attributes, variations }))).toMatchObject({
      has_variations: true, attributes: [{ name: 'Size', values: ['S', 'M'] }], variations,
    })
    expect(productRecord(filled({ hasVariations: false, attributes, variations }))).toMatchObject({ has_variations: false, attributes: [], variations: [] })
  })
})

describe('the required fields', () => {
  it.each<[string, Partial<product_form>, string | null]>([
    ['all there', {}, null],
    ['a cost of 0 is fine', { purchasePrice: 0 }, null],
    ['blank name', { name: '   ' }, REQUIRED_FIELDS],
    ['blank SKU', { sku: ' ' }, REQUIRED_FIELDS],
    ['selling price 0', { sellingPrice: 0 }, REQUIRED_FIELDS],
    ['selling price empty', { sellingPrice: '' }, REQUIRED_FIELDS],
  ])('%s', (_label, fields, problem) => {
    expect(missingFields(filled(fields))).toBe(problem)
  })

  it('shows the margin live, 0 without a cost', () => {
    expect(formMargin({ purchasePrice: 0, sellingPrice: 100 })).toBe(0)
    expect(formMargin({ purchasePrice: '75', sellingPrice: '100' })).toBe(25)
  })
})

describe('filling the form from a product', () => {
  it('takes the product values, with the defaults for what it lacks', () => {
    const form = formFromProduct({ id: 4, name: 'Daal', cost: 0, purchasePrice: 99, price: 380, stock: '12.500', unit: '', alternateBarcodes: [] } as unknown as product)
    expect(form).toMatchObject({ id: 4, purchasePrice: 0, sellingPrice: 380, stock: 12.5, minStock: 5, unit: 'Piece (pcs)', active: true, conversionFactor: 1 })
  })

  it.each([
    ['a list of pack records', { alternateBarcodes: [{ barcode: 'CTN', multiplier: 12 }] }, [{ barcode: 'CTN', multiplier: 12 }]],
    ['the wire list', { alternate_barcodes: ['A1'] }, ['A1']],
    ['barcodes of the alternate kind', { barcodes: [{ barcode: 'X', barcode_type: 'ALTERNATE' }, { barcode: 'Y', barcode_type: 'PRIMARY' }, { barcode: 'Z', barcode_type: 'alternate' }] }, ['X', 'Z']],
  ])('reads alternate barcodes from %s', (_label, fields, alternates) => {
    expect(formFromProduct({ id: 1, name: 'P', ...fields } as unknown as product).alternateBarcodes).toEqual(alternates)
  })

  it('copies the matrix, so editing the form never changes the catalogue', () => {
    const p = { id: 1, name: 'T', hasVariations: true, attributes: [{ name: 'Size', values: ['S', 'M'] }], variations: [{ sku: 'T-S', price: 5 }] } as unknown as product
    const form = formFromProduct(p)
    form.variations[0].price = 9
    expect([form.attributes, p.variations[0].price]).toEqual([[{ name: 'Size', valuesText: 'S, M' }], 5])
  })
})

describe('codes another product already uses', () => {
  const owners = catalogueCodes(catalogue)

  it('draws a random SKU again until it is free', () => {
    const draws = [0.0001, 0.0001, 0.5]
    const sku = randomSku((code) => code === 'sku-1000', () => draws.shift()!)
    expect(sku).toBe('SKU-5500')
  })

  it.each<[string, string, string | null, string[]]>([
    ['a new code', ' CTN-NEW ', null, ['CTN-NEW']],
    ['an empty box', '  ', null, []],
    ['a code already in the list, any case', 'ctn-new', 'Barcode ctn-new already added.', ['CTN-NEW']],
    ["the product's own SKU", 'sku-1001', "Barcode sku-1001 is this product's own SKU or barcode.", ['CTN-NEW']],
    ["another product's pack barcode", 'ctn-tea', 'Barcode ctn-tea is already used by Danedar Tea.', ['CTN-NEW']],
    ["another product's variant SKU", 'GHEE-1KG', 'Barcode GHEE-1KG is already used by Ghee.', ['CTN-NEW']],
  ])('an alternate barcode: %s', (_label, typed, problem, list) => {
    const form = filled({ alternateBarcodes: ['CTN-NEW'].filter(() => typed !== ' CTN-NEW ' && typed !== '  ') })
    form.newAlternateBarcode = typed
    expect(addAlternateBarcode(form, owners)).toBe(problem)
    expect(form.alternateBarcodes).toEqual(list)
  })

  it.each<[string, Partial<product_form>, string | null]>([
    ['free codes', { sku: 'NEW-1', alternateBarcodes: ['NEW-CTN'] }, null],
    ["another product's SKU, any case", { sku: 'tea-1' }, 'SKU tea-1 is already used by Danedar Tea.'],
    ["another product's barcode as SKU", { sku: '8964001' }, 'SKU 8964001 is already used by Danedar Tea.'],
    ['a pack barcode of another product', { alternateBarcodes: ['TEA-LOOSE'] }, 'Barcode TEA-LOOSE is already used by Danedar Tea.'],
    ['a variant SKU used twice', { hasVariations: true, variations: [{ sku: 'V-1' }, { sku: 'v-1 ' }] }, 'Variation SKU v-1 is used twice in this product.'],
    ["a variant SKU of another product", { hasVariations: true, variations: [{ sku: 'GHEE-1KG' }] }, 'Variation SKU GHEE-1KG is already used by Ghee.'],
    ['variant SKUs with the switch off', { hasVariations: false, variations: [{ sku: 'GHEE-1KG' }] }, null],
  ])('saving with %s', (_label, fields, problem) => {
    expect(duplicateCode(filled(fields), owners)).toBe(problem)
  })

  it('names a code and its owner of any length by their starts', () => {
    const long = 'W'.repeat(65_000)
    const cut = `${'W'.repeat(OPTION_NAME_CHARACTERS)}…`
    const owners = catalogueCodes([...catalogue, { id: 9, name: long, sku: long, alternateBarcodes: [] } as unknown as product])
    expect(duplicateCode(filled({ sku: long }), owners)).toBe(`SKU ${cut} is already used by ${cut}.`)
  })

  it('never holds against a product the codes it already had, nor its own codes', () => {
    const edited = formFromProduct(catalogue[0])
    const ownersOfOthers = catalogueCodes([...catalogue, { id: 3, name: 'Copy', sku: 'TEA-LOOSE', alternateBarcodes: [] } as unknown as product], 1)
    expect(ownersOfOthers.has('tea-1')).toBe(false)
    expect(duplicateCode(edited, ownersOfOthers, ownCodes(edited))).toBeNull()
    edited.alternateBarcodes.push('GHEE')
    expect(duplicateCode(edited, ownersOfOthers, ownCodes(formFromProduct(catalogue[0])))).toBe('Barcode GHEE is already used by Ghee.')
  })
})

