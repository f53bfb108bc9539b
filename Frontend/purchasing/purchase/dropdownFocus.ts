import { onBeforeUnmount, ref } from 'vue'

/**
 * A drop-down under a field: open while the field has focus, closed 200 ms
 * after it loses it, so that a press on an entry lands before the list goes.
 */
export function useDropdownFocus(onClosed: () => void = () => undefined) {
  const open = ref(false)
  let timer: ReturnType<typeof setTimeout> | undefined
  const cancel = () => {
    if (timer !== undefined) clearTimeout(timer)
    timer = undefined
  }
  onBeforeUnmount(cancel)
  return {
    open,
    focus(): void {
      cancel()
      open.value = true
    },
    blur(): void {
      cancel()
      timer = setTimeout(() => {
        timer = undefined
        open.value = false
        onClosed()
      }, 200)
    },
    close(): void {
      cancel()
      open.value = false
    },
  }
}
