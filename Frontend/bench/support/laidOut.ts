import { nextTick } from 'vue'

/**
 * For bench pages: the moment a change shows in the page. Waiting for frames
 * instead would round every figure up to the next frame (up to 16.7 ms) and
 * add the wait between frames to it.
 */

/**
 * Resolves with `performance.now()` once `shown()` holds and the page is laid
 * out: checked at once and after every change to the document (a
 * MutationObserver runs right after the script that made the change, before
 * any frame), then the layout is forced as a frame would do before painting.
 */
export function laidOutWhen(shown: () => boolean, layoutOf: Element = document.body): Promise<number> {
  const finish = () => {
    void layoutOf.getBoundingClientRect()
    void document.body.offsetHeight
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

/** One input event in a text field until Vue has updated the page and the browser has laid it out: the time it took. */
export async function typedAndLaidOut(input: HTMLInputElement, text: string, layoutOf: Element): Promise<number> {
  const t0 = performance.now()
  input.value = text
  input.dispatchEvent(new Event('input', { bubbles: true }))
  await nextTick()
  typingScripts.push(performance.now() - t0)
  void layoutOf.getBoundingClientRect()
  void document.body.offsetHeight
  return performance.now() - t0
}
