import { describe, expect, it } from 'vitest'
import { browserSuite } from './support/browserSuite'
import { openDemoCounter } from './support/demoStart'
import { eventually, wholeCartLines } from './support/counterPage'
import { cutElements } from './support/wholeInView'

/**
 * The counter in both demos, started from the welcome screen with no server:
 * at 1024x600 the banner's texts do not overlap, the header clock keeps one
 * line, the order summary's actions are in view and its cart shows three
 * lines whole.
 */

const suite = browserSuite()

interface box {
  left: number
  right: number
  top: number
  bottom: number
}

describe.each(['Single', 'Multi'] as const)('the %s-Store demo counter at 1024x600', (type) => {
  it('shows a banner whose texts do not overlap, a one-line clock, every summary action without scrolling and three cart lines whole', async () => {
    const page = await openDemoCounter(suite, type, 1024, 600)
    await eventually(() => page.getByTestId('clock-time').textContent()).not.toBe('')
    const measured = await page.evaluate(() => {
      const boxOf = (element: Element) => {
        const r = element.getBoundingClientRect()
        return { left: r.left, right: r.right, top: r.top, bottom: r.bottom }
      }
      const banner = document.querySelector('[data-testid="demo-banner"]')!
      const texts = [...banner.querySelectorAll('.demo-badge, .demo-type, .demo-note, .banner-button')].filter((e) => (e as HTMLElement).offsetWidth > 0)
      const clock = document.querySelector('[data-testid="clock-time"]')!
      const lines = document.createRange()
      lines.selectNodeContents(clock)
      const actions = [...document.querySelectorAll('.pay-button, #btn-hold-cart, #btn-held-carts, .cancel-button, [data-testid="confirm-order"]')]
      return {
        texts: texts.map((e) => ({ name: e.className, ...boxOf(e) })),
        clockLines: new Set([...lines.getClientRects()].map((r) => Math.round(r.top))).size,
        actionsOutside: actions.filter((e) => boxOf(e).bottom > innerHeight || boxOf(e).right > innerWidth).length,
        actions: actions.length,
        scrolls: document.scrollingElement!.scrollHeight > innerHeight,
      }
    })
    const overlapping = (a: box, b: box) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom && b.top < a.bottom
    const pairs = measured.texts.flatMap((a, i) => measured.texts.slice(i + 1).filter((b) => overlapping(a, b)).map((b) => `${a.name} / ${b.name}`))
    expect(pairs).toEqual([])
    expect(measured.clockLines).toBe(1)
    expect([measured.actions, measured.actionsOutside, measured.scrolls]).toEqual([8, 0, false])

    // With a line in the cart every label shows whole inside its button, "Confirm Order" too.
    await page.locator('.product-card').first().getByRole('button', { name: 'Add to Cart' }).click()
    await expect.poll(() => page.getByTestId('confirm-order').isEnabled()).toBe(true)
    expect(await cutElements(page, '.pay-button, #btn-hold-cart, #btn-held-carts, .cancel-button, [data-testid="confirm-order"]')).toEqual([])

    // Three more lines: the first three show whole above the totals, the fourth is scrolled to.
    for (const slot of [1, 2, 3]) await page.locator('.product-card').nth(slot).getByRole('button', { name: 'Add to Cart' }).click()
    await eventually(() => page.locator('[data-testid="cart-lines"] > li').count()).toBe(4)
    expect(await wholeCartLines(page)).toBeGreaterThanOrEqual(3)
  })
})
