import { vi } from 'vitest'
import { useToast, type ToastService } from './toast'

/** Records the toasts shown (kind and text) instead of showing them; vi.restoreAllMocks ends it. */
export function recordToasts(): [keyof ToastService, string][] {
  const calls: [keyof ToastService, string][] = []
  const service = useToast()
  for (const kind of ['success', 'error', 'info', 'warning'] as const) {
    vi.spyOn(service, kind).mockImplementation((message: string) => void calls.push([kind, message]))
  }
  return calls
}
