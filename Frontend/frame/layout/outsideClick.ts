import { onBeforeUnmount, onMounted, type Ref } from 'vue'

/**
 * Calls `onOutside` for every click in the document that does not fall
 * inside `area`. The click's path is taken at dispatch, so a click on
 * something the click itself removes still counts as inside.
 */
export function useOutsideClick(area: Ref<HTMLElement | null>, onOutside: () => void): void {
  const listener = (event: Event) => {
    const element = area.value
    if (element && event.composedPath().includes(element)) return
    onOutside()
  }
  onMounted(() => document.addEventListener('click', listener))
  onBeforeUnmount(() => document.removeEventListener('click', listener))
}
