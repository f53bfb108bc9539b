import { computed, onBeforeUnmount, onMounted, ref, type Ref } from 'vue'

/**
 * The window of a long list whose rows all have the same height: which rows
 * are in view of the scroller (with a few more on each side), and the space
 * that stands for the rows above and below them. Working it out costs the
 * same for 20 rows as for 20,000: nothing is measured per row.
 */
export interface row_window {
  first: number
  /** one past the last row in the page */
  last: number
  padTop: number
  padBottom: number
}

export function rowWindow(count: number, rowHeight: number, scrollTop: number, viewport: number, overscan: number): row_window {
  const first = Math.min(count, Math.max(0, Math.floor(scrollTop / rowHeight) - overscan))
  const last = Math.max(first, Math.min(count, Math.ceil((scrollTop + viewport) / rowHeight) + overscan))
  return { first, last, padTop: first * rowHeight, padBottom: (count - last) * rowHeight }
}

// Three rows past each edge keep a wheel step drawn, and cost a third less to
// build and lay out than six when a cleared filter brings back a full page.
export function useFixedRows(scroller: Ref<HTMLElement | null>, count: Ref<number>, rowHeight: number, overscan = 3) {
  const scrollTop = ref(0)
  // Until the scroller is measured, a window's worth of rows.
  const viewport = ref(720)
  const range = computed(() => rowWindow(count.value, rowHeight, scrollTop.value, viewport.value, overscan))

  const onScroll = () => {
    scrollTop.value = scroller.value?.scrollTop ?? 0
  }
  let observer: ResizeObserver | null = null
  onMounted(() => {
    const element = scroller.value
    if (!element) return
    viewport.value = element.clientHeight || viewport.value
    element.addEventListener('scroll', onScroll, { passive: true })
    if (typeof ResizeObserver !== 'undefined') {
      observer = new ResizeObserver(() => {
        viewport.value = element.clientHeight || viewport.value
      })
      observer.observe(element)
    }
  })
  onBeforeUnmount(() => {
    scroller.value?.removeEventListener('scroll', onScroll)
    observer?.disconnect()
  })

  function scrollToTop(): void {
    if (scrollTop.value === 0) return
    scrollTop.value = 0
    if (scroller.value) scroller.value.scrollTop = 0
  }
  return { range, scrollToTop }
}
