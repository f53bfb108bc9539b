import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { toast } from 'vue3-toastify'
import { installToastDrag } from './toastDrag'

/** A toast element as the library renders it (its id is the toast id), 300 px wide. */
function toastElement(id: string): { element: HTMLElement; closedByClick: () => number } {
  const element = document.createElement('div')
  element.id = id
  element.className = 'Toastify__toast'
  element.innerHTML = '<div class="Toastify__toast-body">Saved</div><button class="Toastify__close-button">x</button>'
  Object.defineProperty(element, 'offsetWidth', { value: 300 })
  let clicks = 0
  element.addEventListener('click', () => (clicks += 1))
  document.body.append(element)
  return { element, closedByClick: () => clicks }
}

function drag(element: HTMLElement, distance: number, releaseOn: Element = element.firstElementChild!): void {
  const at = (type: string, x: number, target: Element) =>
    target.dispatchEvent(new PointerEvent(type, { bubbles: true, button: 0, pointerId: 1, clientX: x }))
  at('pointerdown', 100, element.firstElementChild!)
  at('pointermove', 100 + distance / 2, element.firstElementChild!)
  at('pointermove', 100 + distance, element.firstElementChild!)
  at('pointerup', 100 + distance, releaseOn)
  // the browser clicks only when the pointer goes down and up on the same element
  if (element.contains(releaseOn)) releaseOn.dispatchEvent(new MouseEvent('click', { bubbles: true }))
}

let uninstall: () => void = () => undefined

beforeEach(() => {
  uninstall = installToastDrag(document)
  vi.spyOn(toast, 'remove').mockImplementation(() => undefined)
})
afterEach(() => {
  uninstall()
  vi.restoreAllMocks()
  document.body.innerHTML = ''
})

describe('dragging a toast', () => {
  it.each([
    ['right past 0.6 of its width', 190, true],
    ['left past 0.6 of its width', -185, true],
    ['less than 0.6 of its width', 170, false],
  ])('dragged %s: dismissed %s', (_case, distance, dismissed) => {
    const { element, closedByClick } = toastElement('t1')
    drag(element, distance)
    expect(vi.mocked(toast.remove).mock.calls).toEqual(dismissed ? [['t1']] : [])
    if (!dismissed) expect(element.style.transform).toBe('')
    // the click that ends the drag is not taken for a click on the toast
    expect(closedByClick()).toBe(0)
  })

  it('leaves a plain click to the toast and ignores its close button', () => {
    const { element, closedByClick } = toastElement('t2')
    element.firstElementChild!.dispatchEvent(new MouseEvent('click', { bubbles: true }))
    expect(closedByClick()).toBe(1)
    const close = element.querySelector('button')!
    close.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, button: 0, pointerId: 2, clientX: 0 }))
    close.dispatchEvent(new PointerEvent('pointermove', { bubbles: true, pointerId: 2, clientX: 250 }))
    close.dispatchEvent(new PointerEvent('pointerup', { bubbles: true, pointerId: 2, clientX: 250 }))
    expect(toast.remove).not.toHaveBeenCalled()
  })

  it('does not swallow the next click elsewhere when the drag ends outside the toast', () => {
    const { element } = toastElement('t3')
    const elsewhere = document.createElement('button')
    document.body.append(elsewhere)
    let clicked = 0
    elsewhere.addEventListener('click', () => (clicked += 1))
    drag(element, 40, document.body)
    elsewhere.dispatchEvent(new MouseEvent('click', { bubbles: true }))
    expect(clicked).toBe(1)
  })
})
