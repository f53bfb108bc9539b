import { nextTick } from 'vue'
import { toast, type CSSTransitionProps, type ToastContainerOptions } from 'vue3-toastify'
import { placeToastContainer } from './toastPlace'
import { messageText, TOAST_CHARACTERS } from './ui/clampedText'

/**
 * The one toast service of the interface, for every screen's passing
 * outcome messages. Screens call `useToast()` and show a text with an
 * optional time-out; the service's look and behaviour are installed once at
 * start-up from `TOAST_OPTIONS`.
 *
 * One toast shows at a time: the newest outcome replaces the one before, so
 * toasts never pile up over the screen. They stand where `toastPlace` finds
 * room, clear of the menu and of every control.
 */

export interface ToastSettings {
  /** milliseconds before the toast closes by itself; false keeps it until closed */
  timeout?: number | false
}

export type ToastKind = 'success' | 'error' | 'info' | 'warning'

export type ToastService = Record<ToastKind, (message: string, settings?: ToastSettings) => void>

export const TOAST_TIMEOUT_MS = 3000
/** Said when a failure comes without words: a toast is never an empty box. */
export const UNEXPLAINED_FAILURE = 'Something went wrong. Please try again.'

/** Entrance and exit in place: the classes' animations are the global style sheet's. */
export const TOAST_TRANSITION: CSSTransitionProps = {
  enter: 'Toastify--animate Toastify__settle-enter',
  exit: 'Toastify--animate Toastify__settle-exit',
  appendPosition: false,
  collapse: true,
}

/** Install-time settings of the toast service. */
export const TOAST_OPTIONS: ToastContainerOptions = {
  // Only names the container's class, which the global style sheet places where `toastPlace` says.
  position: 'top-right',
  autoClose: TOAST_TIMEOUT_MS,
  closeOnClick: true,
  pauseOnFocusLoss: true,
  pauseOnHover: true,
  closeButton: true,
  hideProgressBar: false,
  rtl: false,
  theme: 'light',
  // A toast comes and goes where it stands (frame/styles/global.css): the library's slide brought it in from
  // beyond the window's right edge, cut there for most of a second, and took it out the same way.
  transition: TOAST_TRANSITION,
  newestOnTop: true,
  // A toast outlives the navigation that often follows the action it reports.
  clearOnUrlChange: false,
}

let resizeWatched = false
function watchResize(): void {
  if (resizeWatched || typeof window === 'undefined') return
  resizeWatched = true
  window.addEventListener('resize', () => placeToastContainer())
}

/** The toast asked for last in this moment: of several asked for at once (one action's), only it is shown. */
let latest: (() => void) | null = null

function show(kind: ToastKind, message: string, settings?: ToastSettings): void {
  // A server's words of any length: never laid out whole.
  let text = messageText(String(message ?? '').trim(), TOAST_CHARACTERS).shown
  if (text === '') {
    if (kind === 'success' || kind === 'info') return
    text = UNEXPLAINED_FAILURE
  }
  const first = latest === null
  latest = () => {
    watchResize()
    // The one shown goes at once, without its exit; the library clears on its next tick.
    toast.clearAll(undefined, false)
    void nextTick(() => {
      placeToastContainer()
      toast[kind](text, {
        ...(settings?.timeout === undefined ? {} : { autoClose: settings.timeout }),
        // Placed again once shown: at its real height, and over what the same action opened (a dialog).
        onOpen: () => void nextTick(() => placeToastContainer()),
      })
    })
  }
  if (first)
    queueMicrotask(() => {
      const run = latest
      latest = null
      run?.()
    })
}

const service: ToastService = {
  success: (message, settings) => show('success', message, settings),
  error: (message, settings) => show('error', message, settings),
  info: (message, settings) => show('info', message, settings),
  warning: (message, settings) => show('warning', message, settings),
}

export function useToast(): ToastService {
  return service
}
