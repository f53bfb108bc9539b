import { toast } from 'vue3-toastify'

/**
 * Lets the user drag a toast sideways to dismiss it: released beyond this
 * share of its width it closes, otherwise it springs back. The toast library
 * has no dragging of its own, so this listens on the document.
 */
export const DRAG_DISMISS_RATIO = 0.6
const TOAST_SELECTOR = '.Toastify__toast'
/** A pointer that moved less than this is a click (which closes the toast anyway). */
const CLICK_SLOP_PX = 5

interface Drag {
  element: HTMLElement
  pointerId: number
  startX: number
  offset: number
}

export function installToastDrag(doc: Document = document): () => void {
  let drag: Drag | null = null
  let swallowClick = false

  const settle = (element: HTMLElement, offset: number) => {
    element.style.transition = ''
    if (Math.abs(offset) > element.offsetWidth * DRAG_DISMISS_RATIO && element.id) {
      element.style.transform = `translateX(${offset > 0 ? '' : '-'}120%)`
      element.style.opacity = '0'
      toast.remove(element.id)
    } else {
      element.style.transform = ''
      element.style.opacity = ''
    }
  }

  const onDown = (event: PointerEvent) => {
    swallowClick = false
    if (event.button !== 0) return
    const element = (event.target as Element | null)?.closest?.(TOAST_SELECTOR) as HTMLElement | null
    if (!element || (event.target as Element).closest('button')) return
    drag = { element, pointerId: event.pointerId, startX: event.clientX, offset: 0 }
  }

  const onMove = (event: PointerEvent) => {
    if (!drag || event.pointerId !== drag.pointerId) return
    drag.offset = event.clientX - drag.startX
    if (Math.abs(drag.offset) < CLICK_SLOP_PX) return
    drag.element.style.transition = 'none'
    drag.element.style.transform = `translateX(${drag.offset}px)`
    drag.element.style.opacity = String(Math.max(0.2, 1 - Math.abs(drag.offset) / drag.element.offsetWidth))
  }

  const onUp = (event: PointerEvent) => {
    if (!drag || event.pointerId !== drag.pointerId) return
    const { element, offset } = drag
    drag = null
    if (Math.abs(offset) < CLICK_SLOP_PX) return
    // The click that ends a drag on the toast must not also run its close-on-click.
    swallowClick = element.contains(event.target as Node | null)
    settle(element, offset)
  }

  const onClick = (event: MouseEvent) => {
    if (!swallowClick) return
    swallowClick = false
    event.stopPropagation()
    event.preventDefault()
  }

  doc.addEventListener('pointerdown', onDown)
  doc.addEventListener('pointermove', onMove)
  doc.addEventListener('pointerup', onUp)
  doc.addEventListener('pointercancel', onUp)
  doc.addEventListener('click', onClick, true)
  return () => {
    doc.removeEventListener('pointerdown', onDown)
    doc.removeEventListener('pointermove', onMove)
    doc.removeEventListener('pointerup', onUp)
    doc.removeEventListener('pointercancel', onUp)
    doc.removeEventListener('click', onClick, true)
  }
}
