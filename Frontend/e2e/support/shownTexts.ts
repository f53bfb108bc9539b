import type { Page } from 'playwright-core'

/**
 * Messages that clear themselves on a timer (a screen's flash banner, a
 * toast) may be gone before a loaded machine gets round to reading them.
 * `recordShown` notes, in the page, the text of every element matching
 * `selector` as it appears or changes; `shownTexts` reads what was noted, so
 * a test checks what the page showed rather than what is still there.
 */
export async function recordShown(page: Page, selector: string): Promise<void> {
  await page.evaluate((wanted) => {
    const store = window as unknown as { __shown?: Record<string, string[]> }
    const shown = ((store.__shown ??= {})[wanted] ??= [])
    const note = () => {
      for (const element of document.querySelectorAll<HTMLElement>(wanted)) {
        const text = element.innerText.trim()
        if (text && shown.at(-1) !== text) shown.push(text)
      }
    }
    note()
    new MutationObserver(note).observe(document.body, { subtree: true, childList: true, characterData: true })
  }, selector)
}

export function shownTexts(page: Page, selector: string): Promise<string[]> {
  return page.evaluate((wanted) => (window as unknown as { __shown?: Record<string, string[]> }).__shown?.[wanted] ?? [], selector)
}
