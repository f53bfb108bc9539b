import type { Page } from 'playwright-core'

/**
 * Layout checks by element geometry: which of the elements matching
 * `selector` do not show whole. An element is cut when its content is wider
 * (or taller) than its box, or runs into its padding at the side (a label at
 * its button's very edge), when an ancestor that clips (overflow other than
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
      /** Whether the element's texts and icons stay within its box less its border and padding. */
      const contentFits = (element: HTMLElement, box: DOMRect) => {
        const style = getComputedStyle(element)
        const left = box.left + parseFloat(style.borderLeftWidth) + parseFloat(style.paddingLeft)
        const right = box.right - parseFloat(style.borderRightWidth) - parseFloat(style.paddingRight)
        // A text inside a box of a pixel or less is moved out of sight for screen readers only.
        const seen = (node: Node) => {
          for (let up = node.parentElement; up && up !== element; up = up.parentElement) {
            const r = up.getBoundingClientRect()
            if (r.width <= 1 || r.height <= 1) return false
          }
          return true
        }
        const boxes: DOMRect[] = []
        const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT | NodeFilter.SHOW_ELEMENT)
        for (let node = walker.nextNode(); node; node = walker.nextNode()) {
          if (!seen(node)) continue
          if (node.nodeType === Node.TEXT_NODE) {
            if (!node.textContent?.trim()) continue
            const range = document.createRange()
            range.selectNodeContents(node)
            boxes.push(...range.getClientRects())
          } else if ((node as Element).childElementCount === 0 && !(node as Element).textContent?.trim()) {
            // an icon: a glyph drawn by the element itself
            boxes.push((node as Element).getBoundingClientRect())
          }
        }
        return boxes.filter((r) => r.width > 1 && r.height > 1).every((r) => r.left >= left - SLACK && r.right <= right + SLACK)
      }
      const cut: string[] = []
      for (const element of document.querySelectorAll<HTMLElement>(wanted)) {
        const box = element.getBoundingClientRect()
        let whole = box.width > 0 && box.height > 0 && element.scrollWidth <= element.clientWidth && contentFits(element, box)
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

/**
 * Which of the elements matching `selector` hold no text a user sees: no
 * text at all, or text inside a box of a pixel or less (kept for screen
 * readers only), which the layout checks above pass over. Each is named by
 * its text.
 */
export function unseenTexts(page: Page, selector: string): Promise<string[]> {
  return page.evaluate((wanted) => {
    const unseen: string[] = []
    for (const element of document.querySelectorAll<HTMLElement>(wanted)) {
      const texts: Node[] = []
      const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT)
      for (let node = walker.nextNode(); node; node = walker.nextNode()) if (node.textContent?.trim()) texts.push(node)
      const tiny = (node: Node) => {
        for (let up = node.parentElement; up; up = up === element ? null : up.parentElement) {
          const box = up.getBoundingClientRect()
          if (box.width <= 1 || box.height <= 1) return true
        }
        return false
      }
      if (texts.length === 0 || texts.some(tiny)) unseen.push((element.textContent ?? '').replace(/\s+/g, ' ').trim() || element.tagName)
    }
    return unseen
  }, selector)
}

/** How far the page is scrolled, and how much further it could scroll: both 0 when everything fits the window. */
export function pageScroll(page: Page): Promise<{ scrolled: number; overflow: number }> {
  return page.evaluate(() => ({ scrolled: scrollY, overflow: Math.max(0, document.scrollingElement!.scrollHeight - innerHeight) }))
}
