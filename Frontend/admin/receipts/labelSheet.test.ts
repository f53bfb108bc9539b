// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { BitArray, Code128Reader } from '@zxing/library'
import { MAX_BARCODE_CHARACTERS, buildSheet, code128Drawing, labelCount, stickerCode, type barcode_drawing } from './labelSheet'

/** Reads the drawn bars back as a scanner would, two pixels per module. */
function scan(drawing: barcode_drawing): string {
  const row = new BitArray(drawing.width * 2)
  for (const [x, width] of drawing.bars) for (let px = x * 2; px < (x + width) * 2; px++) row.set(px)
  return new Code128Reader().decodeRow(0, row, new Map()).getText()
}

describe('label quantity', () => {
  it.each([
    ['', 1, false],
    ['0', 1, false],
    [0, 1, false],
    ['-4', 1, false],
    ['abc', 1, false],
    ['24', 24, false],
    [7, 7, false],
    ['100', 100, false],
    ['101', 100, true],
    ['99999999', 100, true],
  ])('%j gives %i labels (clamped: %s)', (typed, count, clamped) => {
    expect(labelCount(typed)).toEqual({ count, clamped })
  })
})

describe('sticker code and sheet', () => {
  it.each([
    ['the barcode first', { id: 4, name: 'Tea', barcode: '8964000123456', sku: 'TEA-1' }, '8964000123456'],
    ['the SKU without a barcode', { id: 4, name: 'Tea', barcode: '', sku: 'TEA-1' }, 'TEA-1'],
    ['the product id without either', { id: 4, name: 'Tea', barcode: null, sku: '  ' }, 'PROD-4'],
  ])('%s', (_case, product, code) => {
    expect(stickerCode(product)).toBe(code)
  })

  const products = [
    { id: 3, name: 'Rice 5kg', sku: '', barcode: '', price: 1850.5 },
    { id: 9, name: 'Tea', sku: 'TEA-1', barcode: '', price: '240' },
  ]

  it('copies the product into as many stickers as asked, ids numbered from 0', () => {
    const sheet = buildSheet(products, '3', 3)
    expect(sheet.map((s) => s.id)).toEqual(['3_0', '3_1', '3_2'])
    expect(sheet[2]).toEqual({ id: '3_2', name: 'Rice 5kg', sku: 'SKU-3', barcode: 'PROD-3', price: 1850.5 })
    expect(buildSheet(products, 9, 1)[0]).toMatchObject({ sku: 'TEA-1', barcode: 'TEA-1', price: 240 })
  })

  it.each([[''], [null], ['77']])('makes no sheet for the choice %j', (chosen) => {
    expect(buildSheet(products, chosen, 5)).toEqual([])
  })
})

describe('Code 128 drawing', () => {
  it.each([['8964000123456'], ['PROD-12'], ['TEA-1'], ['sku/7 a'], ['12345678901234567890']])('scans back as %s', (code) => {
    const drawing = code128Drawing(code)!
    expect(scan(drawing)).toBe(code)
  })

  it('leaves a quiet zone on both sides of the bars', () => {
    const drawing = code128Drawing('PROD-12')!
    const [first] = drawing.bars
    const [lastX, lastWidth] = drawing.bars[drawing.bars.length - 1]
    expect(first[0]).toBe(10)
    expect(drawing.width - (lastX + lastWidth)).toBe(10)
  })

  it('draws different bars for different codes', () => {
    expect(code128Drawing('PROD-1')!.bars).not.toEqual(code128Drawing('PROD-2')!.bars)
  })

  it.each([[''], ['چائے']])('draws nothing for %j, which Code 128 cannot carry', (code) => {
    expect(code128Drawing(code)).toBeNull()
  })

  it.each([
    ['a code of the most a sticker carries scans back', 'A'.repeat(MAX_BARCODE_CHARACTERS), true],
    ['a code one character longer is not drawn', 'A'.repeat(MAX_BARCODE_CHARACTERS + 1), false],
    ['nor one of thousands of characters', 'SKU-'.repeat(1_250), false],
  ])('%s', (_case, code, drawn) => {
    const drawing = code128Drawing(code)
    expect(drawing === null ? null : scan(drawing)).toBe(drawn ? code : null)
  })
})
