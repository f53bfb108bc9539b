// @vitest-environment node
import { describe, expect, it } from 'vitest'
import { addToCart, lineIdFor, overrideItemPrice, removeFromCart, updateCartQuantity } from './cartRules'
import type { cart_item, product } from './types'

const product = (fields: Partial<product> & { allow_fractional?: unknown } = {}): product =>
  ({ id: 7, name: 'Juice', price: 100, cost: 60, stock: 5, sku: 'J1', barcode: '777', unit: 'pcs', ...fields }) as product

function cartWith(...adds: [Partial<product>, string?, unknown?, unknown?][]): cart_item[] {
  const cart: cart_item[] = []
  for (const [fields, pack, quantity, price] of adds) addToCart(cart, product(fields), pack, quantity, price)
  return cart
}

describe('adding to the cart', () => {
  it.each<[string, Partial<product> & { allow_fractional?: unknown }, unknown, number]>([
    ['a fractional quantity is kept to 3 decimals', { allowFractional: true, stock: 10 }, 0.3333, 0.333],
    ['a tiny fractional quantity becomes the least unit', { allowFractional: true }, 0.0004, 0.001],
    ['the wire flag counts as fractional', { allow_fractional: true }, 1.25, 1.25],
    ['a whole-unit quantity rounds halves up', {}, 2.5, 3],
    ['0 counts as 1', {}, 0, 1],
    ['text that is not a number counts as 1', {}, 'abc', 1],
    ['a negative quantity becomes 1', {}, -4, 1],
    ['a new line is not held to the stock', { stock: 2 }, 4, 4],
  ])('%s', (_label, fields, quantity, expected) => {
    const cart = cartWith([fields, undefined, quantity])
    expect(cart.map((l) => l.quantity)).toEqual([expected])
  })

  it('builds the line from the product', () => {
    const [line] = cartWith([{ alternateBarcodes: ['9'], wholesalePrice: 90, image: 'a.png', stock: undefined }, 'Single Pack', 2, '95.5'])
    expect(line).toEqual({
      cartItemId: '7_Single_Pack', id: '7_Single_Pack', productId: '7', name: 'Juice', sku: 'J1', barcode: '777',
      alternateBarcodes: ['9'], allowFractional: false, saleUnit: null, wholesalePrice: 90, pricingMode: 'retail',
      price: 95.5, unitPrice: 100, cost: 60, stock: 999999, packType: 'Single Pack', unit: 'pcs', image: 'a.png', quantity: 2,
    })
  })

  it('adds to an existing line within the stock, and refuses beyond it with the price still updated', () => {
    const cart = cartWith([{}, undefined, 4, 90])
    expect(addToCart(cart, product({ price: 110 }), 'Single Pack', 2)).toEqual({ success: false, message: 'Only 5 units available.' })
    expect(cart[0]).toMatchObject({ quantity: 4, price: 110 })
    expect(addToCart(cart, product(), 'Single Pack', 1)).toEqual({ success: true })
    expect(cart[0].quantity).toBe(5)
  })

  it('adds fractional quantities exactly', () => {
    const cart = cartWith([{ allowFractional: true, stock: 10 }, undefined, 0.1], [{ allowFractional: true, stock: 10 }, undefined, 0.2])
    expect(cart[0].quantity).toBe(0.3)
  })

  it('adds without limit once the stock fell to 0 after the line was added', () => {
    const cart = cartWith([{}, undefined, 3])
    expect(addToCart(cart, product({ stock: 0 }), undefined, 10).success).toBe(true)
    expect(cart[0].quantity).toBe(13)
  })

  it('refuses a product out of stock and adds one that tracks no stock', () => {
    const cart: cart_item[] = []
    expect(addToCart(cart, product({ stock: 0 }))).toEqual({ success: false, message: 'Out of stock.' })
    const untracked = { id: 8, name: 'Bag', price: 5 } as product
    expect(addToCart(cart, untracked).success).toBe(true)
    expect(cart.map((l) => l.productId)).toEqual(['8'])
  })
})

/** Tea sold loose and by the carton of 24; packs come off the product's 25 units. */
const tea = (fields: Partial<product> = {}) => product({ id: 12, name: 'Tea 450g', price: 780, stock: 25, ...fields })
const CARTON = 'Master Carton (24x450g)'
/** Rice in two sizes, ten bags of each; the product counts the twenty. */
const rice = (fields: Partial<product> = {}) =>
  product({
    id: 20,
    name: 'Rice',
    price: 300,
    stock: 20,
    variations: [
      { sku: 'RICE-1', attributes: { Size: '1 kg' }, price: 300, stock: 10 },
      { sku: 'RICE-5', attributes: { Size: '5 kg' }, price: 1400, stock: 10 },
    ],
    ...fields,
  })
const oneKg = () => rice().variations[0]
const fiveKg = () => rice().variations[1]
/** Rice whose sizes were counted before the last sale: ten of each left on the sizes, seventeen on the product. */
const staleRice = () => rice({ stock: 17 })
/** Gum in two packs whose values read alike once joined with " / ". */
const gum = () =>
  product({
    id: 30,
    name: 'Gum',
    price: 50,
    stock: 40,
    variations: [
      { sku: 'GUM-A', attributes: { Pack: 'Box / Mint', Flavour: 'Lemon' }, price: 300, stock: 10 },
      { sku: 'GUM-B', attributes: { Pack: 'Box', Flavour: 'Mint / Lemon' }, price: 50, stock: 30 },
    ],
  })
/** Sugar whose 1 kg and 5 kg bags were both given the SKU DUP-1. */
const sugar = () =>
  product({
    id: 40,
    name: 'Sugar',
    price: 160,
    stock: 20,
    variations: [
      { sku: 'DUP-1', attributes: { Size: '1 kg' }, price: 160, stock: 10 },
      { sku: 'DUP-1', attributes: { Size: '5 kg' }, price: 780, stock: 4 },
    ],
  })

const shown = (cart: cart_item[]) => cart.map((l) => `${l.packType} x${l.quantity} @${l.price}${l.variation ? ` [${l.variation.sku}]` : ''}`)

describe('a product in several packs or variations', () => {
  type add = [product, string, number, number | null, ReturnType<typeof oneKg> | null]
  it.each<[string, add[], string[], (string | undefined)[]]>([
    [
      'a carton then a single pack: two lines, 25 units charged',
      [[tea(), CARTON, 24, null, null], [tea(), 'Single Pack', 1, null, null]],
      [`${CARTON} x24 @780`, 'Single Pack x1 @780'],
      [undefined, undefined],
    ],
    [
      'a single pack then a carton leaves the single pack as it was',
      [[tea(), 'Single Pack', 1, null, null], [tea({ price: 760 }), CARTON, 24, null, null]],
      ['Single Pack x1 @780', `${CARTON} x24 @760`],
      [undefined, undefined],
    ],
    [
      'one more unit than the product holds over all its lines is refused',
      [[tea(), CARTON, 24, null, null], [tea(), 'Single Pack', 1, null, null], [tea(), 'Single Pack', 1, null, null]],
      [`${CARTON} x24 @780`, 'Single Pack x1 @780'],
      [undefined, undefined, 'Only 25 units available.'],
    ],
    [
      'a new pack beyond what the other lines left is refused',
      [[tea(), 'Single Pack', 2, null, null], [tea(), CARTON, 24, null, null]],
      ['Single Pack x2 @780'],
      [undefined, 'Only 25 units available.'],
    ],
    [
      'each size on its own line, grown by a second add of the same size',
      [[rice(), '1 kg', 2, 300, oneKg()], [rice(), '5 kg', 1, 1400, fiveKg()], [rice(), '1 kg', 3, 300, oneKg()]],
      ['1 kg x5 @300 [RICE-1]', '5 kg x1 @1400 [RICE-5]'],
      [undefined, undefined, undefined],
    ],
    [
      'a size is held to its own stock, not the product’s',
      [[rice(), '1 kg', 8, 300, oneKg()], [rice(), '1 kg', 3, 300, oneKg()], [rice(), '5 kg', 10, 1400, fiveKg()]],
      ['1 kg x8 @300 [RICE-1]', '5 kg x10 @1400 [RICE-5]'],
      [undefined, 'Only 10 units available.', undefined],
    ],
    [
      'two packs whose values read alike once joined are two lines, each at its own price',
      [[gum(), 'Box / Mint / Lemon', 1, 300, gum().variations[0]], [gum(), 'Box / Mint / Lemon', 2, 50, gum().variations[1]], [gum(), 'Box / Mint / Lemon', 1, 300, gum().variations[0]]],
      ['Box / Mint / Lemon x2 @300 [GUM-A]', 'Box / Mint / Lemon x2 @50 [GUM-B]'],
      [undefined, undefined, undefined],
    ],
    [
      'two sizes sharing a SKU are two lines, each held to its own stock',
      [[sugar(), '1 kg', 2, 160, sugar().variations[0]], [sugar(), '5 kg', 4, 780, sugar().variations[1]], [sugar(), '5 kg', 1, 780, sugar().variations[1]]],
      ['1 kg x2 @160 [DUP-1]', '5 kg x4 @780 [DUP-1]'],
      [undefined, undefined, 'Only 4 units available.'],
    ],
    [
      'a size’s first line is held to that size’s stock',
      [[rice(), '1 kg', 11, 300, oneKg()]],
      [],
      ['Only 10 units available.'],
    ],
    [
      'all the sizes together are held to the product’s stock',
      [[staleRice(), '1 kg', 10, 300, oneKg()], [staleRice(), '5 kg', 8, 1400, fiveKg()], [staleRice(), '5 kg', 7, 1400, fiveKg()], [staleRice(), '5 kg', 1, 1400, fiveKg()]],
      ['1 kg x10 @300 [RICE-1]', '5 kg x7 @1400 [RICE-5]'],
      [undefined, 'Only 17 units available.', undefined, 'Only 17 units available.'],
    ],
    [
      'the card’s Default and a scanned single pack are one line',
      [[tea(), 'Default', 1, 780, null], [tea(), 'Single Pack', 1, null, null]],
      ['Default x2 @780'],
      [undefined, undefined],
    ],
  ])('%s', (_case, adds, lines, refusals) => {
    const cart: cart_item[] = []
    const results = adds.map(([p, pack, quantity, price, variation]) => addToCart(cart, p, pack, quantity, price, variation))
    expect(shown(cart)).toEqual(lines)
    expect(results.map((r) => (r.success ? undefined : r.message))).toEqual(refusals)
    // No line ever takes another's id: quantity changes, removal and overrides find each line by it.
    expect(new Set(cart.map((l) => l.cartItemId)).size).toBe(cart.length)
    expect(cart.every((l) => l.cartItemId === l.id)).toBe(true)
  })

  it('keeps the variation on its line, with its SKU', () => {
    const cart: cart_item[] = []
    addToCart(cart, rice(), '5 kg', 1, 1400, fiveKg())
    expect(cart[0]).toMatchObject({ cartItemId: '20_5_kg', sku: 'RICE-5', stock: 10, variation: { sku: 'RICE-5', attributes: { Size: '5 kg' } } })
  })

  it('changes, removes and overrides one line of a product and leaves its other lines', () => {
    const catalogue = new Map([['12', tea()], ['20', rice()]])
    const find = (id: string) => catalogue.get(id)
    const cart: cart_item[] = []
    addToCart(cart, tea(), CARTON, 24)
    addToCart(cart, tea(), 'Single Pack', 1)
    addToCart(cart, rice(), '1 kg', 2, 300, oneKg())
    addToCart(cart, rice(), '5 kg', 1, 1400, fiveKg())
    const single = lineIdFor(12, 'Single Pack')
    const carton = lineIdFor(12, CARTON)

    // The carton's 24 count against the tea's 25.
    expect(updateCartQuantity(cart, find, single, 2)).toEqual({ success: false, message: 'Only 25 units available.' })
    expect(updateCartQuantity(cart, find, carton, 23)).toEqual({ success: true })
    expect(updateCartQuantity(cart, find, single, 2)).toEqual({ success: true })
    // A size is held to its own ten, though the product counts twenty.
    expect(updateCartQuantity(cart, find, '20_1_kg', 11)).toEqual({ success: false, message: 'Only 10 units available.' })
    expect(updateCartQuantity(cart, find, '20_1_kg', 10)).toEqual({ success: true })
    expect(overrideItemPrice(cart, single, 700)).toEqual({ success: true })
    removeFromCart(cart, carton)
    expect(shown(cart)).toEqual(['Single Pack x2 @700', '1 kg x10 @300 [RICE-1]', '5 kg x1 @1400 [RICE-5]'])

    // The sizes together are held to the product's stock as well: 17 once the sizes were counted before a sale.
    catalogue.set('20', staleRice())
    expect(updateCartQuantity(cart, find, '20_5_kg', 8)).toEqual({ success: false, message: 'Only 17 units available.' })
    expect(updateCartQuantity(cart, find, '20_5_kg', 7)).toEqual({ success: true })
    catalogue.set('20', rice())
    expect(updateCartQuantity(cart, find, '20_5_kg', 1)).toEqual({ success: true })

    // A size the catalogue no longer lists is held to the stock it was added with.
    catalogue.set('20', rice({ variations: [] }))
    expect(updateCartQuantity(cart, find, '20_5_kg', 11)).toEqual({ success: false, message: 'Only 10 units available.' })
  })
})

describe('changing quantities, removing and overriding', () => {
  const catalogue = new Map([['7', product({ stock: 5 })], ['9', product({ id: 9, allowFractional: true, stock: 2 })]])
  const find = (id: string) => catalogue.get(id)

  it.each<[string, string, unknown, { success: boolean; message?: string }, number[]]>([
    ['a quantity within the stock', '7_Single_Pack', '4', { success: true }, [4, 1]],
    ['more than the stock', '7_Single_Pack', 6, { success: false, message: 'Only 5 units available.' }, [1, 1]],
    ['four decimals, even for whole units', '7_Single_Pack', '1.0001', { success: false, message: 'Quantity cannot exceed 3 decimal places.' }, [1, 1]],
    ['a whole-unit line rounds', '7_Single_Pack', '2.5', { success: true }, [3, 1]],
    ['a fractional line keeps 3 decimals', '9_Single_Pack', '1.125', { success: true }, [1, 1.125]],
    ['0 removes the line', '7_Single_Pack', 0, { success: true }, [1]],
    ['a negative value removes the line', '9_Single_Pack', '-1', { success: true }, [1]],
    ['text that is not a number', '7_Single_Pack', 'x', { success: false, message: 'Only 5 units available.' }, [1, 1]],
    ['an unknown line changes nothing', 'nope', 3, { success: true }, [1, 1]],
  ])('%s', (_label, lineId, value, result, quantities) => {
    const cart = cartWith([{}], [{ id: 9, allowFractional: true, stock: 2 }])
    expect(updateCartQuantity(cart, find, lineId, value)).toEqual(result)
    expect(cart.map((l) => l.quantity)).toEqual(quantities)
  })

  it.each<[string, Partial<product>, unknown, RegExp | null]>([
    ['an unreadable catalogue price', { price: 0, priceUnreadable: true }, undefined, /"Juice" has no readable selling price/],
    ['a price below zero', { price: -25 }, undefined, /"Juice" has a selling price below zero/],
    ['a chosen price below zero', {}, -5, /below zero/],
    ['a chosen price that is no number', {}, 'abc', /no readable selling price/],
    ['a price of 0 (a free item)', { price: 0 }, undefined, null],
  ])('%s', (_label, fields, price, refusal) => {
    const cart: cart_item[] = []
    const result = addToCart(cart, product(fields), undefined, 1, price)
    if (refusal) {
      expect(result).toEqual({ success: false, message: expect.stringMatching(refusal) })
      expect(cart).toEqual([])
    } else {
      expect(result.success).toBe(true)
    }
  })

  it('limits a line whose product left the catalogue by the stock it was added with', () => {
    const cart = cartWith([{ id: 11, stock: 3 }])
    expect(updateCartQuantity(cart, find, '11_Single_Pack', 4)).toEqual({ success: false, message: 'Only 3 units available.' })
  })

  it('removes by line id and overrides a price only with a number', () => {
    const cart = cartWith([{}], [{ id: 9 }])
    expect(overrideItemPrice(cart, '9_Single_Pack', '80')).toEqual({ success: true })
    expect(cart[1]).toMatchObject({ price: 80, priceOverridden: true })
    expect(overrideItemPrice(cart, '9_Single_Pack', 'abc').success).toBe(false)
    expect(cart[1].price).toBe(80)
    expect(overrideItemPrice(cart, 'x', 1)).toEqual({ success: false, message: 'Item not found in cart.' })
    removeFromCart(cart, '7_Single_Pack')
    expect(cart.map((l) => l.productId)).toEqual(['9'])
  })
})
