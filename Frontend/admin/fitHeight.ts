import { nextTick, onBeforeUnmount, onMounted, ref, watch, type Ref, type WatchSource } from 'vue'

/**
 * The height that lets a panel fill the window below its top edge, so that a
 * long table scrolls inside it and the screen's actions stay in view without
 * scrolling the page. Measured again when the window is resized and when any
 * of `changes` (what moves the panel: a banner, a filter row) changes.
 */
export function useFitHeight(panel: Ref<HTMLElement | null>, changes: WatchSource[] = [], minimum = 220, gap = 16): Ref<string | undefined> {
  const height = ref<string | undefined>(undefined)
  function fit(): void {
    const top = panel.value?.getBoundingClientRect().top
    height.value = top === undefined ? undefined : `${Math.max(minimum, Math.floor(window.innerHeight - top - gap))}px`
  }
  onMounted(() => {
    window.addEventListener('resize', fit)
    void nextTick(fit)
  })
  onBeforeUnmount(() => window.removeEventListener('resize', fit))
  watch([panel, ...changes], () => void nextTick(fit), { flush: 'post' })
  return height
}
