import { onBeforeUnmount, onMounted, type Ref } from 'vue'

/**
 * Keeps an element's height ending at the bottom of the window, whatever sits
 * above it (the frame's banners come and go and wrap at narrow widths), by
 * writing its distance from the top of the page into `--fill-top`. The
 * element's own style decides what to do with it.
 */
export function useFillToWindow(target: Ref<HTMLElement | null>): void {
  let observer: ResizeObserver | null = null
  let last = ''

  function measure(): void {
    const element = target.value
    if (!element) return
    const top = `${Math.max(0, Math.round(element.getBoundingClientRect().top + window.scrollY))}px`
    if (top === last) return
    last = top
    element.style.setProperty('--fill-top', top)
  }

  onMounted(() => {
    measure()
    window.addEventListener('resize', measure)
    // The page's height changes when anything above the element does.
    if (typeof ResizeObserver !== 'undefined') {
      observer = new ResizeObserver(measure)
      observer.observe(document.documentElement)
    }
  })
  onBeforeUnmount(() => {
    window.removeEventListener('resize', measure)
    observer?.disconnect()
  })
}
