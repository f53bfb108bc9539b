import { onBeforeUnmount, onMounted, type Ref } from 'vue'

/**
 * Lets a screen fill the window below whatever stands above it (the frame's
 * top bar, a demo or view-as banner), so that its lists scroll inside their
 * own cards and every button of the screen stays in view without scrolling
 * the page. Sets `--fill-height` on the element; the screen's style uses it.
 * Below `min` pixels the screen stops shrinking and the page scrolls (a
 * getter lets the minimum follow what the screen shows).
 */
export function useViewportFill(
  target: Ref<HTMLElement | null>,
  options: { bottom?: number; min?: number | (() => number) } = {},
): { minChanged: () => void } {
  const bottom = options.bottom ?? 24
  const min = options.min ?? 360
  let observer: ResizeObserver | null = null
  // Where the screen starts on the page, as last measured.
  let top: number | null = null

  function fit(element: HTMLElement, at: number): void {
    const least = typeof min === 'function' ? min() : min
    element.style.setProperty('--fill-height', `${Math.max(least, Math.floor(window.innerHeight - at - bottom))}px`)
  }

  function measure(): void {
    const element = target.value
    if (!element) return
    top = element.getBoundingClientRect().top + window.scrollY
    fit(element, top)
  }

  /**
   * Call it when the screen changes what it shows, and so its `min`. The
   * screen starts where it did (what stands above it has not changed, or the
   * observer has measured again): reading its place would lay out the page
   * with the new view half made, its data still on the way.
   */
  function minChanged(): void {
    const element = target.value
    if (!element) return
    if (top === null) measure()
    else fit(element, top)
  }

  onMounted(() => {
    measure()
    window.addEventListener('resize', measure)
    // A banner shown or dismissed above the screen moves it without resizing the window.
    if (typeof ResizeObserver !== 'undefined') {
      observer = new ResizeObserver(measure)
      observer.observe(document.body)
    }
  })
  onBeforeUnmount(() => {
    window.removeEventListener('resize', measure)
    observer?.disconnect()
  })
  return { minChanged }
}
