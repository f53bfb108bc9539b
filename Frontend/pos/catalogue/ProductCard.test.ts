import { describe, expect, it } from 'vitest'
import { mount } from '@vue/test-utils'
import { DEFAULT_PRODUCT_IMAGE, resolveImageUrl } from './imageUrl'
import { createCatalogueBrowsing } from './catalogueBrowsing'
import { productOf } from './catalogueRules.testkit'
import type { cart_item } from '@/retail/types'
import ProductCard from './ProductCard.vue'

/** The card's picture when it cannot be loaded, as the grid reuses the card for other products. */

const rice = productOf({ id: 1, name: 'Rice', image: '/demo/products/prod_07.webp' })
const tea = productOf({ id: 2, name: 'Tea', image: '/demo/products/prod_08.webp' })

function card() {
  const browsing = createCatalogueBrowsing({ cart: [], addToCart: () => ({ success: true }) }, { error: () => undefined })
  return mount(ProductCard, { props: { product: rice, browsing, cart: [], showMargin: false } })
}

const picture = (wrapper: ReturnType<typeof card>) => (wrapper.find('img').exists() ? wrapper.find('img').attributes('src') : null)
const icon = (wrapper: ReturnType<typeof card>) => wrapper.find('.media-fallback').exists()

describe('the product picture', () => {
  it('falls back to the stand-in picture, then to the icon, and a reused card starts from its new product’s own picture', async () => {
    const wrapper = card()
    expect(picture(wrapper)).toBe(resolveImageUrl(rice.image))
    await wrapper.find('img').trigger('error')
    expect(picture(wrapper)).toBe(DEFAULT_PRODUCT_IMAGE)
    await wrapper.find('img').trigger('error')
    expect([picture(wrapper), icon(wrapper)]).toEqual([null, true])

    await wrapper.setProps({ product: tea })
    expect([picture(wrapper), icon(wrapper)]).toEqual([resolveImageUrl(tea.image), false])
    await wrapper.find('img').trigger('error')
    expect(picture(wrapper)).toBe(DEFAULT_PRODUCT_IMAGE)
  })

  it('keeps a picture that failed from being asked for again when its product comes back to the card', async () => {
    const wrapper = card()
    await wrapper.find('img').trigger('error')
    await wrapper.setProps({ product: tea })
    await wrapper.setProps({ product: rice })
    expect(picture(wrapper)).toBe(DEFAULT_PRODUCT_IMAGE)
  })
})

describe('the add button', () => {
  // What the cashier sees: both of the usual labels stay in the button, and its `added` class shows one of them.
  function shownLabel(wrapper: ReturnType<typeof mount>): string {
    const button = wrapper.find('.add-button')
    if (!button.find('.add-label').exists()) return button.text()
    return button.find(button.classes('added') ? '.added-label' : '.add-label').text()
  }

  it.each([
    ['a product on sale', { stock: 10 }, false, 'Add to Cart', false],
    ['a product in the cart', { stock: 10 }, true, 'Added', false],
    ['a sold-out product', { stock: 0 }, false, 'Out of Stock', true],
    ['a product in the cart since sold out', { stock: 0 }, true, 'Added', true],
    ['an unreadable price', { price: Number.NaN }, false, 'Cannot Sell', true],
    ['a product in the cart whose price became unreadable', { price: Number.NaN }, true, 'Added', true],
  ])('%s: the button reads its label', (_, fields, inCart, label, disabled) => {
    const product = productOf({ id: 5, ...fields })
    const cart = inCart ? [{ cartItemId: '5_Default', id: '5_Default' } as cart_item] : []
    const browsing = createCatalogueBrowsing({ cart, addToCart: () => ({ success: true }) }, { error: () => undefined })
    const wrapper = mount(ProductCard, { props: { product, browsing, cart, showMargin: false } })
    expect([shownLabel(wrapper), wrapper.find('.add-button').attributes('disabled') !== undefined]).toEqual([label, disabled])
  })
})
