import { describe, expect, it } from 'vitest'
import { mount } from '@vue/test-utils'
import { DEFAULT_PRODUCT_IMAGE, resolveImageUrl } from './imageUrl'
import { createCatalogueBrowsing } from './catalogueBrowsing'
import { productOf } from './catalogueRules.testkit'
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
