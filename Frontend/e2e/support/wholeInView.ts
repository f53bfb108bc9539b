import type { Page } from 'playwright-core'

/**
 * Layout checks by element geometry: which of the elements matching
 * `selector` do not show whole. An element is cut when its content is wider
 * (or taller) than its box, when an ancestor that clips (overflow other than
 * visible) does not hold all of it, or when it lies past the window's edge;
 * an element without a box counts as cut too. With `axes` 'x' only the
 * sides count: rows a list scrolls past inside its own box are not cut.
 * Each is named by its text (or its label), so that a failure says which.
 */
export function cutElements(page: Page, selector: string, axes: 'xy' | 'x' = 'xy'): Promise<string[]> {
  return page.evaluate(
    ([wanted, across]) => {
      const SLACK = 0.5
      const name = (element: HTMLElement) =>
        (element.innerText || element.getAttribute('aria-label') || element.tagName).replace(/\s+/g, ' ').trim().slice(0, 50)
      const clips = (element: Element) => {
        const style = getComputedStyle(element)
        return style.overflowX !== 'visible' || style.overflowY !== 'visible'
      }
      const inside = (box: DOMRect, frame: { left: number; top: number; right: number; bottom: number }) =>
        box.left >= frame.left - SLACK &&
        box.right <= frame.right + SLACK &&
        (across === 'x' || (box.top >= frame.top - SLACK && box.bottom <= frame.bottom + SLACK))
      const cut: string[] = []
      for (const element of document.querySelectorAll<HTMLElement>(wanted)) {
        const box = element.getBoundingClientRect()
        let whole = box.width > 0 && box.height > 0 && element.scrollWidth <= element.clientWidth
        whole &&= across === 'x' || element.scrollHeight <= element.clientHeight
        whole &&= inside(box, { left: 0, top: 0, right: innerWidth, bottom: innerHeight })
        for (let up = element.parentElement; whole && up && up !== document.body; up = up.parentElement) {
          if (clips(up)) whole = inside(box, up.getBoundingClientRect())
        }
        if (!whole) cut.push(name(element))
      }
      return cut
    },
    [selector, axes] as const,
  )
}

/** How far the page is scrolled, and how much further it could scroll: both 0 when everything fits the window. */
export function pageScroll(page: Page): Promise<{ scrolled: number; overflow: number }> {
  return page.evaluate(() => ({ scrolled: scrollY, overflow: Math.max(0, document.scrollingElement!.scrollHeight - innerHeight) }))
}
