import { onBeforeUnmount, onMounted } from 'vue'

/**
 * A barcode scanner types its code and presses Enter. When one of the page's
 * buttons has focus, that Enter would press the button; so a printable key
 * typed while a button (or nothing) has focus moves the focus first: to the
 * page's search field, or, while a dialog is open, off the button.
 */
export function useScanGuard(focusSearch: () => void, dialogOpen: () => boolean): void {
  function onKey(event: KeyboardEvent): void {
    if (event.key.length !== 1 || event.ctrlKey || event.metaKey || event.altKey || event.key === ' ') return
    const active = document.activeElement
    const idle = active === null || active === document.body
    if (!idle && !(active instanceof HTMLButtonElement)) return
    if (!dialogOpen()) focusSearch()
    else if (!idle) (active as HTMLButtonElement).blur()
  }
  onMounted(() => document.addEventListener('keydown', onKey, true))
  onBeforeUnmount(() => document.removeEventListener('keydown', onKey, true))
}
