import { toast, type ToastContainerOptions, type ToastPosition } from 'vue3-toastify'

/**
 * The one toast service of the interface. Screens call `useToast()` and show
 * a text with an optional time-out; the service's look and behaviour are
 * installed once at start-up from `TOAST_OPTIONS`.
 */

export interface ToastSettings {
  /** milliseconds before the toast closes by itself; false keeps it until closed */
  timeout?: number | false
}

export interface ToastService {
  success(message: string, settings?: ToastSettings): void
  error(message: string, settings?: ToastSettings): void
  info(message: string, settings?: ToastSettings): void
  warning(message: string, settings?: ToastSettings): void
}

export const TOAST_TIMEOUT_MS = 3000

/** Install-time settings of the toast service. */
export const TOAST_OPTIONS: ToastContainerOptions = {
  position: 'bottom-right',
  autoClose: TOAST_TIMEOUT_MS,
  closeOnClick: true,
  pauseOnFocusLoss: true,
  pauseOnHover: true,
  closeButton: true,
  hideProgressBar: false,
  rtl: false,
  theme: 'light',
  transition: 'slide',
  newestOnTop: true,
  // A toast outlives the navigation that often follows the action it reports.
  clearOnUrlChange: false,
}

/**
 * A place of its own for the toasts of a screen whose actions the usual
 * corner would cover: a corner and a container (styled by the screen through
 * its id). Null: the usual corner.
 */
export interface ToastPlacement {
  position: ToastPosition
  containerId: string
}

let placement: ToastPlacement | null = null

/** Sends the toasts shown from now on to `next` (null: back to the usual corner). */
export function placeToasts(next: ToastPlacement | null): void {
  placement = next
}

function options(settings?: ToastSettings) {
  return {
    ...(settings?.timeout === undefined ? {} : { autoClose: settings.timeout }),
    ...(placement ? { position: placement.position, containerId: placement.containerId } : {}),
  }
}

const service: ToastService = {
  success: (message, settings) => void toast.success(message, options(settings)),
  error: (message, settings) => void toast.error(message, options(settings)),
  info: (message, settings) => void toast.info(message, options(settings)),
  warning: (message, settings) => void toast.warning(message, options(settings)),
}

export function useToast(): ToastService {
  return service
}
