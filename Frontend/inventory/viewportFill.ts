import { onBeforeUnmount, onMounted, ref, type Ref } from 'vue'

/**
 * The height that lets an element reach down to the bottom of the window
 * (less the page's own bottom padding), so that its lists scroll inside it
 * and every action stays in view. It follows window resizes and whatever
 * stands above the element (a banner that comes or goes).
 */
const MIN_HEIGHT = 360

export function useViewportFill(element: Ref<HTMLElement | null>, bottomGap = 24): Ref<number | null> {
  const height = ref<number | null>(null)
  const measure = () => {
    const el = element.value
    if (!el) return
    const top = el.getBoundingClientRect().top + window.scrollY
    height.value = Math.max(MIN_HEIGHT, Math.floor(window.innerHeight - top - bottomGap))
  }
  let observer: ResizeObserver | null = null
  onMounted(() => {
    measure()
    window.addEventListener('resize', measure)
    // What sits above the page (the frame's header with its banners) can change height.
    const above = element.value?.closest('.main')?.firstElementChild
    if (above && typeof ResizeObserver !== 'undefined') {
      observer = new ResizeObserver(measure)
      observer.observe(above)
    }
  })
  onBeforeUnmount(() => {
    window.removeEventListener('resize', measure)
    observer?.disconnect()
  })
  return height
}
