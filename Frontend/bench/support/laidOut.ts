import { nextTick } from 'vue'

/**
 * For bench pages: the moment a change shows in the page. Waiting for frames
 * instead would round every figure up to the next frame (up to 16.7 ms) and
 * add the wait between frames to it.
 */

/** Forces the layout a frame would make before painting. */
function layOut(layoutOf: Element): void {
  void layoutOf.getBoundingClientRect()
  void document.body.offsetHeight
}

/**
 * Resolves with `performance.now()` once `shown()` holds and the page is laid
 * out: checked at once and after every change to the document (a
 * MutationObserver runs right after the script that made the change, before
 * any frame), then the layout is forced as a frame would do before painting.
 */
export function laidOutWhen(shown: () => boolean, layoutOf: Element = document.body): Promise<number> {
  const finish = () => {
    layOut(layoutOf)
    return performance.now()
  }
  if (shown()) return Promise.resolve(finish())
  return new Promise((resolve) => {
    const observer = new MutationObserver(() => {
      if (!shown()) return
      observer.disconnect()
      resolve(finish())
    })
    observer.observe(document.body, { childList: true, subtree: true, characterData: true, attributes: true })
  })
}


/** The script part of every typing timed so far (the event and Vue's update, before the layout), for reports. */
export const typingScripts: number[] = []

/**
 * `act` (an event the page handles) until Vue has updated the page and the
 * browser has laid it out: the time it took. The script part, before the
 * layout, is added to `scripts` when given.
 */
export async function actedAndLaidOut(act: () => void, layoutOf: Element, scripts?: number[]): Promise<number> {
  const t0 = performance.now()
  act()
  await nextTick()
  scripts?.push(performance.now() - t0)
  layOut(layoutOf)
  return performance.now() - t0
}

/** One input event in a text field until Vue has updated the page and the browser has laid it out: the time it took. */
export function typedAndLaidOut(input: HTMLInputElement, text: string, layoutOf: Element): Promise<number> {
  return actedAndLaidOut(
    () => {
      input.value = text
      input.dispatchEvent(new Event('input', { bubbles: true }))
    },
    layoutOf,
    typingScripts,
  )
}
