import { describe, expect, it } from 'vitest'
import { overrideItemPrice } from '@/retail/cartRules'
import type { cart_item } from '@/retail/types'
import { hasWholesalePrice, lineAmount, lineSubText, steppedQuantity, togglePricingMode } from './cartLineRules'

const line = (fields: Partial<cart_item> = {}): cart_item =>
  ({
    cartItemId: '14_Single_Pack',
    id: '14_Single_Pack',
    productId: '14',
    name: 'Juice',
    packType: 'Single Pack',
    quantity: 1,
    allowFractional: false,
    saleUnit: null,
    unit: 'pcs',
    price: 120,
    unitPrice: 120,
    wholesalePrice: 100,
    pricingMode: 'retail',
    cost: 85,
    ...fields,
  }) as cart_item

describe('retail and wholesale pricing', () => {
  it('switches to the wholesale price and back to the catalogue price', () => {
    const juice = line()
    togglePricingMode(juice)
    expect([juice.pricingMode, juice.price]).toEqual(['wholesale', 100])
    togglePricingMode(juice)
    expect([juice.pricingMode, juice.price]).toEqual(['retail', 120])
  })

  it('back to retail after an override restores the catalogue price and keeps the Overridden mark', () => {
    const cart = [line()]
    togglePricingMode(cart[0])
    overrideItemPrice(cart, '14_Single_Pack', 90)
    togglePricingMode(cart[0])
    expect([cart[0].pricingMode, cart[0].price, cart[0].priceOverridden]).toEqual(['retail', 120, true])
  })

  it.each([
    ['keeps the price without a catalogue price', { pricingMode: 'wholesale', price: 95, unitPrice: 0 }, 95],
    ['keeps the price without a wholesale price', { pricingMode: 'retail', price: 95, wholesalePrice: null }, 95],
  ] as const)('%s', (_case, fields, price) => {
    const item = line(fields as Partial<cart_item>)
    togglePricingMode(item)
    expect(item.price).toBe(price)
  })

  it.each([
    [100, true],
    [0, false],
    [null, false],
  ])('wholesale price %s offers the switch: %s', (wholesalePrice, offered) => {
    expect(hasWholesalePrice(line({ wholesalePrice }))).toBe(offered)
  })
})

describe('line figures', () => {
  it.each([
    [{}, 'Single Pack | Qty: 1'],
    [{ packType: '' }, 'Single Pack | Qty: 1'],
    [{ packType: 'Carton (12)', quantity: 12 }, 'Carton (12) | Qty: 12'],
    [{ packType: 'Default', allowFractional: true, quantity: 1.25, saleUnit: 'kg' }, 'Default | Qty: 1.25 kg'],
    [{ packType: 'Default', allowFractional: true, quantity: 0.5, saleUnit: null, unit: 'litre' }, 'Default | Qty: 0.5 litre'],
  ])('%j reads %s', (fields, text) => {
    expect(lineSubText(line(fields as Partial<cart_item>))).toBe(text)
  })

  it.each([
    [{ price: 380, quantity: 0.333 }, 126.54],
    [{ price: 0.1, quantity: 3 }, 0.3],
    [{ price: 899.5, quantity: 2 }, 1799],
  ])('line amount of %j is %s', (fields, amount) => {
    expect(lineAmount(fields)).toBe(amount)
  })

  it.each([
    [{ quantity: 3 }, -1, 2],
    [{ quantity: 1 }, -1, 0],
    [{ quantity: 3 }, 1, 4],
    [{ quantity: 1.2, allowFractional: true }, 1, 1.7],
    [{ quantity: 0.5, allowFractional: true }, -1, 0],
    [{ quantity: 0.3, allowFractional: true }, -1, -0.2],
    [{ quantity: 0.1, allowFractional: true }, 1, 0.6],
  ] as const)('%j stepped %i asks for %s', (fields, direction, quantity) => {
    expect(steppedQuantity(line(fields as Partial<cart_item>), direction)).toBe(quantity)
  })
})
