import { nextTick, onBeforeUnmount, onMounted, ref, watch, type Ref, type WatchSource } from 'vue'

/**
 * The height that lets a panel fill the window below its top edge, so that a
 * long table scrolls inside it and the screen's actions stay in view without
 * scrolling the page. Measured again when the window is resized, when the
 * page's height changes (figures or a banner arriving above the panel move
 * it) and when any of `changes` changes.
 */
export function useFitHeight(panel: Ref<HTMLElement | null>, changes: WatchSource[] = [], minimum = 220): Ref<string | undefined> {
  const height = ref<string | undefined>(undefined)
  let observer: ResizeObserver | null = null
  function fit(): void {
    const element = panel.value
    if (!element) {
      height.value = undefined
      return
    }
    const top = element.getBoundingClientRect().top + window.scrollY
    height.value = `${Math.max(minimum, Math.floor(window.innerHeight - top - spaceBelow(element)))}px`
  }
  onMounted(() => {
    window.addEventListener('resize', fit)
    if (typeof ResizeObserver !== 'undefined') {
      observer = new ResizeObserver(() => fit())
      observer.observe(document.documentElement)
    }
    void nextTick(fit)
  })
  onBeforeUnmount(() => {
    window.removeEventListener('resize', fit)
    observer?.disconnect()
  })
  watch([panel, ...changes], () => void nextTick(fit), { flush: 'post' })
  return height
}

/** What the page keeps below a panel that ends it: its bottom margin, and the bottom padding, border and margin of everything around it. */
export function spaceBelow(panel: HTMLElement): number {
  const px = (value: string) => Number.parseFloat(value) || 0
  let space = px(getComputedStyle(panel).marginBottom)
  for (let element = panel.parentElement; element; element = element.parentElement) {
    const style = getComputedStyle(element)
    space += px(style.paddingBottom) + px(style.borderBottomWidth) + px(style.marginBottom)
  }
  return space
}
