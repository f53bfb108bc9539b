// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { addToCart, overrideItemPrice } from './cartRules'
import { awaitsApproval, cataloguePriceOf, restoreCataloguePrice } from './priceApproval'
import type { cart_item, product } from './types'

const rice = (fields: Partial<product> = {}) =>
  ({
    id: 20,
    name: 'Sella Basmati Rice',
    price: 300,
    wholesalePrice: 280,
    stock: 50,
    alternateBarcodes: [],
    variations: [
      { sku: 'RICE-1', attributes: { Size: '1 kg' }, price: 300, stock: 10 },
      { sku: 'RICE-5', attributes: { Size: '5 kg' }, price: 1400, stock: 10 },
    ],
    ...fields,
  }) as product

/** A cart of the product's plain line and its 5 kg line, each overridden by a cashier. */
function overriddenCart(p: product = rice()): cart_item[] {
  const cart: cart_item[] = []
  expect(addToCart(cart, p, 'Single Pack', 1).success).toBe(true)
  expect(addToCart(cart, p, '5 kg', 1, 1400, p.variations[1]).success).toBe(true)
  for (const line of cart) expect(overrideItemPrice(cart, line.cartItemId, 250, true).success).toBe(true)
  return cart
}

describe('a line awaiting approval', () => {
  it.each<[string, Partial<cart_item>, boolean]>([
    ['at the price the approver was asked for', { price: 250, approverPrice: 250 }, true],
    ['the approver price 0 at 0', { price: 0, approverPrice: 0 }, true],
    ['at another price since (the catalogue’s, say)', { price: 300, approverPrice: 250 }, false],
    ['never overridden with an approver', { price: 250 }, false],
  ])('%s', (_case, line, awaits) => {
    expect(awaitsApproval(line as cart_item)).toBe(awaits)
  })

  it('is marked by a cashier’s override and cleared by an override that needs no approver', () => {
    const cart = overriddenCart()
    expect(cart.map((line) => line.approverPrice)).toEqual([250, 250])
    expect(overrideItemPrice(cart, cart[1].cartItemId, 260).success).toBe(true)
    expect(cart.map(awaitsApproval)).toEqual([true, false])
    expect(cart[1]).toMatchObject({ price: 260, priceOverridden: true })
  })
})

describe('the catalogue price of a line', () => {
  const [plain, fiveKg] = overriddenCart()
  it.each<[string, cart_item, product | undefined, number | null]>([
    ['a plain line: the product’s price', plain, rice({ price: 320 }), 320],
    ['a variation line: its variation’s price', fiveKg, rice(), 1400],
    ['a wholesale line: the wholesale price', { ...plain, pricingMode: 'wholesale' }, rice(), 280],
    ['a wholesale line of a product without one: the retail price', { ...plain, pricingMode: 'wholesale' }, rice({ wholesalePrice: null }), 300],
    ['a product no longer listed: the retail price the line was added with', plain, undefined, 300],
    ['a variation the catalogue no longer lists: none', fiveKg, rice({ variations: [] }), null],
    ['a price the catalogue sent unreadable: none', plain, rice({ price: 0, priceUnreadable: true }), null],
    ['a price below zero: none', plain, rice({ price: -5 }), null],
  ])('%s', (_case, line, p, price) => {
    expect(cataloguePriceOf(line, p)).toBe(price)
  })

  it('is given back in one step: the price, and neither override nor approval left', () => {
    const cart = overriddenCart()
    const find = (id: string) => (id === '20' ? rice() : undefined)
    expect(restoreCataloguePrice(cart, cart[1].cartItemId, find)).toEqual({ success: true, price: 1400 })
    expect(cart[1]).toMatchObject({ price: 1400 })
    expect(cart[1]).not.toHaveProperty('priceOverridden')
    expect(cart[1]).not.toHaveProperty('approverPrice')
    expect(cart[0]).toMatchObject({ price: 250, approverPrice: 250 })
  })

  it('is refused, naming the line, when the catalogue gives none; the line stays as it was', () => {
    const cart = overriddenCart()
    const before = structuredClone(cart)
    const result = restoreCataloguePrice(cart, cart[1].cartItemId, () => rice({ variations: [] }))
    expect(result).toEqual({ success: false, message: expect.stringContaining('"Sella Basmati Rice"') })
    expect(restoreCataloguePrice(cart, 'gone', () => rice())).toEqual({ success: false, message: 'Item not found in cart.' })
    expect(cart).toEqual(before)
  })
})
