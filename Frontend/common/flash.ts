import { onBeforeUnmount, ref, type Ref } from 'vue'

/**
 * A screen's own outcome message (a banner in the page) that clears
 * itself after `ms`. A newer message replaces the older one and restarts the
 * time; leaving the screen cancels the timer.
 */
export type FlashKind = 'success' | 'error' | 'info' | 'warning'

export interface Flash {
  message: Ref<string>
  kind: Ref<FlashKind>
  show(kind: FlashKind, message: string): void
  clear(): void
}

export function useFlash(ms: number): Flash {
  const message = ref('')
  const kind = ref<FlashKind>('success')
  let timer: ReturnType<typeof setTimeout> | undefined
  const clear = () => {
    if (timer !== undefined) clearTimeout(timer)
    timer = undefined
    message.value = ''
  }
  onBeforeUnmount(clear)
  return {
    message,
    kind,
    show(nextKind, text) {
      clear()
      kind.value = nextKind
      message.value = text
      if (ms > 0) timer = setTimeout(clear, ms)
    },
    clear,
  }
}
