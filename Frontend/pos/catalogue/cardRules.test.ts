// @vitest-environment node
import { describe, expect, it, vi } from 'vitest'
import { addToCart as cartAdd } from '@/retail/cartRules'
import type { cart_item, product, variation } from '@/retail/types'
import { addProductToCart } from './addProductToCart'
import { chosenValue, findSelectedVariation, getAttributeOptions, initialChoice, selectAttributeValue } from './attributeChoice'
import { cardSku, getVariationLabel, getVariationPrice, getVariationSku, getVariationStock, marginPercent, priceProblemLabel } from './cardValues'
import { isInCart } from './cartMembership'
import { createCatalogueBrowsing } from './catalogueBrowsing'
import { productOf, shirt } from './catalogueRules.testkit'

describe('attribute choice', () => {
  it.each([
    ['first variation’s values', shirt, { Size: 'M', Colour: 'Navy' }],
    ['first value of each attribute', productOf({ id: 2, attributes: [{ name: 'Flavour', values: ['Mint', 'Lemon'] }, { name: 'Pack', values: [] }] }), { Flavour: 'Mint', Pack: '' }],
    ['nothing to choose', productOf({ id: 3 }), null],
  ])('starts with the %s', (_case, p, expected) => {
    expect(initialChoice(p)).toEqual(expected)
  })

  it('offers each attribute’s values among the variations fitting the other choices', () => {
    expect(getAttributeOptions(shirt, { Size: 'L', Colour: 'White' })).toEqual([
      { name: 'Size', values: ['L', 'XL'] },
      { name: 'Colour', values: ['Navy', 'White'] },
    ])
    expect(getAttributeOptions(shirt, { Size: 'M', Colour: '' })).toEqual([
      { name: 'Size', values: ['M', 'L', 'XL'] },
      { name: 'Colour', values: ['Navy'] },
    ])
  })

  it('falls back to the attribute’s own values when no variation fits, and offers nothing without variations', () => {
    expect(getAttributeOptions(shirt, { Size: 'XXL' })[1]).toEqual({ name: 'Colour', values: ['Navy', 'White'] })
    expect(getAttributeOptions(productOf({ id: 2, attributes: [{ name: 'Flavour', values: ['Mint'] }] }))).toEqual([])
  })

  it.each([
    ['keeps a combination that exists', { Size: 'M', Colour: 'Navy' }, 'Size', 'L', { Size: 'L', Colour: 'Navy' }],
    ['snaps to the first variation with a value missing from the others', { Size: 'M', Colour: 'Navy' }, 'Size', 'XL', { Size: 'XL', Colour: 'White' }],
    ['keeps a value no variation has', { Size: 'M', Colour: 'Navy' }, 'Size', 'XXL', { Size: 'XXL', Colour: 'Navy' }],
  ])('a pick %s', (_case, chosen, name, value, expected) => {
    expect(selectAttributeValue(shirt, chosen, name, value)).toEqual(expected)
  })

  it('names the variation whose attributes are all chosen', () => {
    expect(findSelectedVariation(shirt, { Size: 'L', Colour: 'White' })?.sku).toBe('POLO-L-WH')
    expect(findSelectedVariation(shirt, { Size: 'XXL', Colour: 'Navy' })).toBeUndefined()
    expect(findSelectedVariation(productOf({ id: 1 }), {})).toBeUndefined()
  })
})

/** Gum whose second attribute has a name every object inherits; built from JSON, as the server sends it. */
const gumNamed = (name: string): product =>
  productOf({
    id: 9,
    sku: 'GUM',
    ...JSON.parse(`{
      "attributes": [{"name": "Size", "values": ["1 kg", "5 kg", "10 kg"]}, {"name": ${JSON.stringify(name)}, "values": ["Mint", "Lemon"]}],
      "variations": [
        {"sku": "GUM-1M", "attributes": {"Size": "1 kg", ${JSON.stringify(name)}: "Mint"}, "price": 100, "stock": 3},
        {"sku": "GUM-1L", "attributes": {"Size": "1 kg", ${JSON.stringify(name)}: "Lemon"}, "price": 110, "stock": 4},
        {"sku": "GUM-5L", "attributes": {"Size": "5 kg", ${JSON.stringify(name)}: "Lemon"}, "price": 450, "stock": 2}
      ]}`),
  })

describe.each(['__proto__', 'hasOwnProperty', 'constructor', 'toString'])('a card whose attribute is named %s', (name) => {
  const gum = gumNamed(name)
  const choice = (size: string, flavour: string): Record<string, string> => Object.fromEntries([['Size', size], [name, flavour]])

  it('starts with, picks and shows that attribute’s values like any other', () => {
    expect(Object.entries(initialChoice(gum)!)).toEqual([['Size', '1 kg'], [name, 'Mint']])
    const lemon = selectAttributeValue(gum, initialChoice(gum)!, name, 'Lemon')
    expect(Object.entries(lemon)).toEqual([['Size', '1 kg'], [name, 'Lemon']])
    expect(Object.entries(selectAttributeValue(gum, lemon, 'Size', '5 kg'))).toEqual([['Size', '5 kg'], [name, 'Lemon']])
    expect([findSelectedVariation(gum, lemon)?.sku, cardSku(gum, lemon), chosenValue(lemon, name)]).toEqual(['GUM-1L', 'GUM-1L', 'Lemon'])
  })

  it('reads a choice that has no value for it as open, never as what the choice inherits', () => {
    const sizeOnly = { Size: '5 kg' }
    expect(chosenValue(sizeOnly, name)).toBe('')
    expect(getAttributeOptions(gum, sizeOnly)).toEqual([
      { name: 'Size', values: ['1 kg', '5 kg'] },
      { name, values: ['Lemon'] },
    ])
    expect(findSelectedVariation(gum, sizeOnly)).toBeUndefined()
    expect(findSelectedVariation(gum, choice('5 kg', 'Lemon'))?.sku).toBe('GUM-5L')
  })
})

describe('card values', () => {
  const plain = productOf({ id: 1, price: 250, stock: 7, sku: '' })
  it.each([
    ['a plain product', plain, {}, 250, 7, 'PRD', 'Default'],
    ['a chosen variation', shirt, { Size: 'XL', Colour: 'White' }, 1950, 2, 'POLO-XL-WH', 'XL / White'],
    ['a choice no variation has', shirt, { Size: 'XXL', Colour: 'Navy' }, 1800, 0, 'POLO', 'XXL / Navy'],
    ['empty chosen values', shirt, { Size: '', Colour: '' }, 1800, 0, 'POLO', 'Default'],
  ])('%s: price, stock, SKU and label', (_case, p, chosen, price, stock, sku, label) => {
    expect([getVariationPrice(p, chosen), getVariationStock(p, chosen), getVariationSku(p, chosen), getVariationLabel(p, chosen)]).toEqual([
      price,
      stock,
      sku,
      label,
    ])
  })

  it.each<[string, product, Record<string, string>, string]>([
    ['a plain product, its own', productOf({ id: 1, sku: 'MM-0001' }), {}, 'MM-0001'],
    ['a plain product without one, none', plain, {}, ''],
    ['a chosen size, the size’s', shirt, { Size: 'XL', Colour: 'White' }, 'POLO-XL-WH'],
    ['another size, that size’s', shirt, { Size: 'M', Colour: 'Navy' }, 'POLO-M-NV'],
    ['a choice no size has, the product’s', shirt, { Size: 'XXL', Colour: 'Navy' }, 'POLO'],
  ])('the SKU a card shows for %s', (_case, p, chosen, sku) => {
    expect(cardSku(p, chosen)).toBe(sku)
  })

  it.each([
    [200, 150, 25],
    [899.5, 720, 20],
    [100, 0, null],
    [0, 50, null],
    [100, 120, -20],
  ])('margin of price %s and cost %s is %s', (price, cost, margin) => {
    expect(marginPercent(price, cost)).toBe(margin)
  })
})

describe('isInCart', () => {
  const cart = [{ cartItemId: '15_XL_/_White', id: '15_XL_/_White' }, { id: '3_Single_Pack' }] as cart_item[]
  it.each([
    [15, 'XL / White', true],
    [15, 'XL  /  White', true],
    [15, 'L / White', false],
    ['3', undefined, true],
    // The card's Default of a plain product is the line a scan added as a single pack.
    [3, 'Default', true],
    [3, 'Master Carton (6 units)', false],
  ])('product %s with label %s: %s', (id, label, expected) => {
    expect(isInCart(cart, id, label)).toBe(expected)
  })

  it('holds a size by the size itself: another whose values read the same once joined is not in the cart', () => {
    const gum = productOf({
      id: 30,
      variations: [
        { sku: 'GUM-A', attributes: { Pack: 'Box / Mint', Flavour: 'Lemon' }, price: 300, stock: 10 },
        { sku: 'GUM-B', attributes: { Pack: 'Box', Flavour: 'Mint / Lemon' }, price: 50, stock: 30 },
      ],
    })
    const [a, b] = gum.variations
    const lines: cart_item[] = []
    cartAdd(lines, gum, 'Box / Mint / Lemon', 1, 300, a)
    expect([a, b].map((v) => isInCart(lines, 30, 'Box / Mint / Lemon', v, gum.variations))).toEqual([true, false])
  })
})

describe('adding from a card', () => {
  function counter(lines: cart_item[] = []) {
    const cart = lines
    const toast = { error: vi.fn() }
    const addToCart = vi.fn((p: product, pack?: string, quantity?: unknown, price?: unknown, variation?: variation | null) =>
      cartAdd(cart, p, pack, quantity, price, variation),
    )
    return { cart, toast, target: { cart, addToCart } }
  }

  it.each([
    ['an inactive product', productOf({ id: 1, active: false }), {}, 'Product is inactive and cannot be sold.'],
    ['an inactive product by is_active', productOf({ id: 1, is_active: 0 }), {}, 'Product is inactive and cannot be sold.'],
    ['a sold-out variation', shirt, { Size: 'L', Colour: 'Navy' }, 'Selected variation is out of stock.'],
    ['a sold-out product', productOf({ id: 1, stock: 0 }), {}, 'Product is out of stock.'],
  ])('refuses %s', (_case, p, chosen, message) => {
    const { cart, toast, target } = counter()
    expect(addProductToCart(p, chosen, 1, target, toast)).toBe(false)
    expect(toast.error).toHaveBeenCalledWith(message)
    expect(target.addToCart).not.toHaveBeenCalled()
    expect(cart).toEqual([])
  })

  it.each([
    ['a price nobody could read', { priceUnreadable: true, price: 0 }, /has no readable selling price/],
    ['a price below zero', { price: -150 }, /has a selling price below zero/],
  ])('refuses %s, naming the product', (_case, fields, message) => {
    const { cart, toast, target } = counter()
    expect(addProductToCart(productOf({ id: 4, name: 'Rooh Afza 800ml', ...fields }), {}, 1, target, toast)).toBe(false)
    expect(toast.error).toHaveBeenCalledWith(expect.stringMatching(message))
    expect(toast.error).toHaveBeenCalledWith(expect.stringContaining('"Rooh Afza 800ml"'))
    expect(cart).toEqual([])
  })

  it.each([
    [{ price: 120 }, null],
    [{ price: 0 }, null],
    [{ price: 0, priceUnreadable: true }, 'Price not readable'],
    [{ price: Number.NaN }, 'Price not readable'],
    [{ price: -1 }, 'Price below zero'],
  ])('a card priced %j says %j', (fields, label) => {
    expect(priceProblemLabel(fields)).toBe(label)
  })

  it('adds a variation under its label at its price and SKU', () => {
    const { cart, toast, target } = counter()
    expect(addProductToCart(shirt, { Size: 'XL', Colour: 'White' }, 2, target, toast)).toBe(true)
    expect(cart).toMatchObject([{ cartItemId: '15_XL_/_White', packType: 'XL / White', quantity: 2, price: 1950, sku: 'POLO-XL-WH' }])
  })

  it('puts each variation on a line of its own, held to its own stock, and names each line’s SKU', () => {
    const { cart, toast, target } = counter()
    expect(addProductToCart(shirt, { Size: 'XL', Colour: 'White' }, 1, target, toast)).toBe(true)
    expect(addProductToCart(shirt, { Size: 'M', Colour: 'Navy' }, 1, target, toast)).toBe(true)
    expect(addProductToCart(shirt, { Size: 'XL', Colour: 'White' }, 1, target, toast)).toBe(true)
    expect(cart).toMatchObject([
      { packType: 'XL / White', quantity: 2, sku: 'POLO-XL-WH', variation: { sku: 'POLO-XL-WH' } },
      { packType: 'M / Navy', quantity: 1, sku: 'POLO-M-NV', variation: { sku: 'POLO-M-NV' } },
    ])
    // M Navy has 6: the line of XL White does not count against it.
    expect(addProductToCart(shirt, { Size: 'M', Colour: 'Navy' }, 6, target, toast)).toBe(false)
    expect(toast.error).toHaveBeenCalledWith('Only 6 units available.')
    expect(addProductToCart(shirt, { Size: 'M', Colour: 'Navy' }, 5, target, toast)).toBe(true)
  })

  it('adds a product whose choice names no variation with its own price and stock limit', () => {
    const { cart, toast, target } = counter()
    expect(addProductToCart(shirt, { Size: 'XXL', Colour: 'Navy' }, 1, target, toast)).toBe(true)
    expect(cart).toMatchObject([{ packType: 'XXL / Navy', price: 1800, stock: 30 }])
  })

  it('shows the store’s refusal', () => {
    const { toast, target } = counter()
    const few = productOf({ id: 4, stock: 2 })
    expect(addProductToCart(few, {}, 3, target, toast)).toBe(true)
    expect(addProductToCart(few, {}, 1, target, toast)).toBe(false)
    expect(toast.error).toHaveBeenCalledWith('Only 2 units available.')
  })
})

describe('card browsing state', () => {
  function browsing() {
    const cart: cart_item[] = []
    const toast = { error: vi.fn() }
    const state = createCatalogueBrowsing({ cart, addToCart: (...args) => cartAdd(cart, ...args) }, toast)
    return { cart, toast, state }
  }

  it('a plain product is added as Default, reads Added, and a second add grows the same line by the card quantity', () => {
    const { cart, state } = browsing()
    const p = productOf({ id: 8, price: 60, stock: 10 })
    state.addProductToCart(p)
    expect(isInCart(cart, 8, getVariationLabel(p, state.choiceOf(p)))).toBe(true)
    state.raiseCardQuantity(p)
    state.raiseCardQuantity(p)
    expect(state.getCardQuantity(8)).toBe(3)
    state.addProductToCart(p)
    expect(cart).toMatchObject([{ cartItemId: '8_Default', quantity: 4 }])
    expect(state.getCardQuantity(8)).toBe(1)
  })

  it('the stepper stays between 1 and the stock, without a limit when no stock is kept', () => {
    const { state } = browsing()
    const two = productOf({ id: 1, stock: 2 })
    state.lowerCardQuantity(two)
    state.raiseCardQuantity(two)
    state.raiseCardQuantity(two)
    expect(state.getCardQuantity(1)).toBe(2)
    const untracked = productOf({ id: 2, stock: 0 })
    for (let i = 0; i < 5; i += 1) state.raiseCardQuantity(untracked)
    expect(state.getCardQuantity(2)).toBe(6)
  })

  it('the card quantity goes back to 1 after a refused add too', () => {
    const { state, toast } = browsing()
    const soldOut = productOf({ id: 5, stock: 0 })
    state.raiseCardQuantity(soldOut)
    state.addProductToCart(soldOut)
    expect(toast.error).toHaveBeenCalledWith('Product is out of stock.')
    expect(state.getCardQuantity(5)).toBe(1)
  })

  it('one drop-down is open at a time and a pick closes it', () => {
    const { state } = browsing()
    state.toggleDropdown('15_Size')
    state.toggleDropdown('15_Colour')
    expect(state.openDropdown.value).toBe('15_Colour')
    state.selectAttribute(shirt, 'Size', 'XL')
    expect(state.openDropdown.value).toBeNull()
    expect(state.choiceOf(shirt)).toEqual({ Size: 'XL', Colour: 'White' })
    expect(getVariationStock(shirt, state.choiceOf(shirt))).toBe(2)
  })
})
